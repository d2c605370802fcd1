/*
 * Plays a report application from memory and keeps a record of how it was driven. The factory
 * makes an application, which leads to documents, their variables and the exports, and all of
 * these share one ScriptedWorld by reference, so the world must outlive them. Nearly every member
 * first goes through record(), which logs the call, picks a scripted failure, runs the test's hook
 * and then throws or returns. Only after that does the member do its work, so a call that fails
 * changes nothing in the object it was made on.
 */
#include "support/ScriptedWorld.h"

#include "reportapp/ReportError.h"

#include <fstream>

namespace vantrel::support {

using reportapp::ReportError;

// A second document under the same path replaces the first. Documents already open are unaffected,
// as each copied its variables when it was opened.
void ScriptedWorld::addDocument(const std::string& path, ScriptedDocument document) {
    std::lock_guard lock(m_mutex);
    m_documents[path] = std::move(document);
}

// Rules are tried in the order they were added, and the first that matches a call decides it.
void ScriptedWorld::addFailure(ScriptedFailure failure) {
    std::lock_guard lock(m_mutex);
    m_failures.push_back(std::move(failure));
}

// The fields left at their defaults make the rule match any first argument and any call number,
// and keep it from being used up.
void ScriptedWorld::failAlways(const std::string& operation, const std::string& description) {
    ScriptedFailure failure;
    failure.operation = operation;
    failure.description = description;
    addFailure(std::move(failure));
}

void ScriptedWorld::setApplicationVariable(const std::string& name, const std::string& value) {
    std::lock_guard lock(m_mutex);
    m_appVariables[name] = value;
}

std::vector<ScriptedCall> ScriptedWorld::calls() const {
    std::lock_guard lock(m_mutex);
    return m_calls;
}

std::vector<ScriptedCall> ScriptedWorld::callsOf(const std::vector<std::string>& operations) const {
    std::vector<ScriptedCall> result;
    // calls() returns a copy, so the lock is not held while filtering.
    for (const auto& call : calls()) {
        for (const auto& operation : operations) {
            if (call.operation == operation) {
                result.push_back(call);
                // Leaving the inner loop keeps a call from appearing twice when the list names its
                // operation twice.
                break;
            }
        }
    }
    return result;
}

std::vector<std::string> ScriptedWorld::operations() const {
    std::vector<std::string> result;
    for (const auto& call : calls())
        result.push_back(call.operation);
    return result;
}

// Empties the record but not the counters that onCall is compared with. After two OpenDocument
// calls and a clear, the next one still counts as the third.
void ScriptedWorld::clearCalls() {
    std::lock_guard lock(m_mutex);
    m_calls.clear();
}

// A path that no document was opened from gives an empty map, the same as a document without
// variables.
std::map<std::string, std::string> ScriptedWorld::lastValues(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    auto it = m_lastValues.find(path);
    return it == m_lastValues.end() ? std::map<std::string, std::string>{} : it->second;
}

// Settles under the lock whether this call fails, but throws only at the end, so that the call is
// in the record and the hook has run even when it fails.
void ScriptedWorld::record(const std::string& operation, std::vector<std::string> args) {
    std::optional<ReportError> failure;
    ScriptedCall call{operation, std::move(args)};
    {
        std::lock_guard lock(m_mutex);
        if (recordCalls)
            m_calls.push_back(call);
        // Calls are counted once per operation, and once per operation and first argument.
        const int seenOfOperation = ++m_counts[operation];
        // The separator keeps the joined key apart from plain operation names in the same map. The
        // 0 for a call without arguments is never compared, because rules with a firstArg skip
        // such calls.
        const int seenWithArg =
            call.args.empty() ? 0 : ++m_counts[operation + "\x1f" + call.args.front()];
        for (auto& rule : m_failures) {
            // A negative times marks a rule that is used up; it stays in the list and is passed
            // over.
            if (rule.operation != operation || rule.times < 0)
                continue;
            if (rule.firstArg && (call.args.empty() || call.args.front() != *rule.firstArg))
                continue;
            // With firstArg "b" and onCall 2, opening "a", "b", "b" fails at the third call: it is
            // the third OpenDocument but the second for "b".
            const int seen = rule.firstArg ? seenWithArg : seenOfOperation;
            if (rule.onCall != 0 && seen != rule.onCall)
                continue;
            // With times 2, the first firing leaves 1 and the second reaches 0 and becomes -1. The
            // step to -1 is needed because 0 means no limit.
            if (rule.times > 0 && --rule.times == 0)
                rule.times = -1; // used up
            failure.emplace(rule.number, rule.description);
            // One call uses up at most one rule; later rules that would match keep their remaining
            // times.
            break;
        }
    }
    // Runs after the lock is released, so the hook may block, or read calls() on this world,
    // without a deadlock. If the hook throws, its exception takes the place of the scripted
    // failure, though that rule has already been spent.
    if (beforeCall)
        beforeCall(call);
    if (failure)
        throw *failure;
}

// Returns a copy, which stays valid after the lock is released even if a test replaces the
// document.
std::optional<ScriptedDocument> ScriptedWorld::document(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    auto it = m_documents.find(path);
    if (it == m_documents.end())
        return std::nullopt;
    return it->second;
}

std::optional<std::string> ScriptedWorld::applicationVariable(const std::string& name) const {
    std::lock_guard lock(m_mutex);
    auto it = m_appVariables.find(name);
    if (it == m_appVariables.end())
        return std::nullopt;
    return it->second;
}

// Replaces the whole map for the path. With two documents open from one path, the one that was
// opened or changed last is the one seen.
void ScriptedWorld::rememberValues(const std::string& path,
                                   std::map<std::string, std::string> values) {
    std::lock_guard lock(m_mutex);
    m_lastValues[path] = std::move(values);
}

namespace {

const char* boolText(bool value) {
    return value ? "True" : "False";
}

// A variable shared between the document that holds it and the handles given out.
struct VariableState {
    ScriptedVariable data;
};

// A handle on one variable. Several handles may share a state, so a value set through one is read
// through the others.
class Variable : public reportapp::ReportVariable {
public:
    Variable(ScriptedWorld& world, std::shared_ptr<VariableState> state,
             std::function<void()> changed)
        : m_world(world), m_state(std::move(state)), m_changed(std::move(changed)) {}

    void setValue(const std::string& value) override {
        // Recorded before the value is stored, so a scripted failure on "Value" leaves the old
        // value in place and nothing is remembered.
        m_world.record("Value", {value});
        m_state->data.value = value;
        // Empty for application variables, whose values are not remembered by path.
        if (m_changed)
            m_changed();
    }
    std::string variableValue() override {
        m_world.record("VariableValue", {});
        return m_state->data.value;
    }
    std::string variableName() override {
        m_world.record("VariableName", {});
        return m_state->data.name;
    }
    bool promptFlag() override {
        m_world.record("PromptFlag", {});
        return m_state->data.prompt;
    }

private:
    ScriptedWorld& m_world;
    std::shared_ptr<VariableState> m_state;
    std::function<void()> m_changed;
};

// Works on a vector owned by the document or application, held by reference, so variables added
// here belong to the owner and show up in its other collections too.
class Variables : public reportapp::VariableCollection {
public:
    Variables(ScriptedWorld& world, std::vector<std::shared_ptr<VariableState>>& states,
              std::function<void()> changed)
        : m_world(world), m_states(states), m_changed(std::move(changed)) {}

    std::vector<std::shared_ptr<reportapp::ReportVariable>> items() override {
        m_world.record("Items", {});
        std::vector<std::shared_ptr<reportapp::ReportVariable>> result;
        for (auto& state : m_states)
            result.push_back(std::make_shared<Variable>(m_world, state, m_changed));
        return result;
    }
    // Adding a name that exists returns the existing variable with its value and prompt flag
    // intact. A new one starts empty and without a prompt, and reaches lastValues only when a
    // value is next set.
    std::shared_ptr<reportapp::ReportVariable> add(const std::string& name) override {
        m_world.record("Add", {name});
        return std::make_shared<Variable>(m_world, find(name, true), m_changed);
    }
    std::shared_ptr<reportapp::ReportVariable> variableByName(const std::string& name) override {
        m_world.record("VariableByName", {name});
        auto state = find(name, false);
        if (!state)
            throw ReportError(1001, "No variable named " + name);
        return std::make_shared<Variable>(m_world, state, m_changed);
    }

private:
    std::shared_ptr<VariableState> find(const std::string& name, bool create) {
        for (auto& state : m_states)
            if (state->data.name == name)
                return state;
        if (!create)
            return nullptr;
        m_states.push_back(std::make_shared<VariableState>(VariableState{{name, "", false}}));
        return m_states.back();
    }

    ScriptedWorld& m_world;
    std::vector<std::shared_ptr<VariableState>>& m_states;
    std::function<void()> m_changed;
};

// An open document with its own copy of the scripted variables. Opening the path again therefore
// starts from the scripted values, not from what was set here.
class Document : public reportapp::ReportDocument, public std::enable_shared_from_this<Document> {
public:
    Document(ScriptedWorld& world, std::string path, const ScriptedDocument& source)
        : m_world(world), m_path(std::move(path)), m_name(source.name) {
        for (const auto& variable : source.variables)
            m_variables.push_back(std::make_shared<VariableState>(VariableState{variable}));
        // Makes lastValues show the starting values as soon as the document is open, before any
        // value is set.
        remember();
    }

    std::string documentName() override {
        m_world.record("DocumentName", {});
        return m_name;
    }
    void closeDocument() override { m_world.record("CloseDocument", {}); }
    void refreshDocument() override { m_world.record("RefreshDocument", {}); }
    void exportPdf(const std::string& path) override { exportTo("ExportPdf", path); }
    void exportAsExcel(std::string& path) override { exportTo("ExportAsExcel", path); }
    void exportAsRtf(std::string& path) override { exportTo("ExportAsRtf", path); }
    void exportAsText(std::string& path) override { exportTo("ExportAsText", path); }
    std::shared_ptr<reportapp::VariableCollection> variables() override {
        m_world.record("Variables", {});
        // Needs the document to be owned by a shared_ptr, which openDocument sees to with
        // make_shared.
        auto self = shared_from_this();
        // The collection refers to this document's variables, so it keeps the document alive.
        struct Holder : Variables {
            // The base is initialised before the member, so the references into the document are
            // taken before the pointer is moved into m_document.
            Holder(std::shared_ptr<Document> document)
                : Variables(document->m_world, document->m_variables,
                            [d = document.get()] { d->remember(); }),
                  m_document(std::move(document)) {}
            std::shared_ptr<Document> m_document;
        };
        return std::make_shared<Holder>(self);
    }

private:
    // All four exports end here and leave the path as given. The file holds the document's name
    // and the operation, such as "Sales ExportPdf", so a test can tell which export wrote it.
    void exportTo(const std::string& operation, const std::string& path) {
        m_world.record(operation, {path});
        if (m_world.writeExports) {
            std::ofstream out(path, std::ios::binary);
            // The stream does not create folders, so a path in a missing folder raises error 1002.
            if (!out)
                throw ReportError(1002, "Cannot write " + path);
            out << m_name << ' ' << operation << '\n';
        }
    }
    void remember() {
        std::map<std::string, std::string> values;
        for (const auto& state : m_variables)
            values[state->data.name] = state->data.value;
        m_world.rememberValues(m_path, std::move(values));
    }

    ScriptedWorld& m_world;
    std::string m_path;
    std::string m_name;
    std::vector<std::shared_ptr<VariableState>> m_variables;
};

class Documents : public reportapp::DocumentCollection {
public:
    explicit Documents(ScriptedWorld& world) : m_world(world) {}

    std::shared_ptr<reportapp::ReportDocument> openDocument(const std::string& path) override {
        // The hook runs inside this call, before the lookup, so a test may still add the document
        // from there.
        m_world.record("OpenDocument", {path});
        auto source = m_world.document(path);
        if (!source)
            throw ReportError(1003, "Cannot open " + path);
        return std::make_shared<Document>(m_world, path, *source);
    }

private:
    ScriptedWorld& m_world;
};

class Application : public reportapp::ReportApplication,
                    public std::enable_shared_from_this<Application> {
public:
    explicit Application(ScriptedWorld& world) : m_world(world) {}

    void setAppProperty5(bool value) override { m_world.record("AppProperty5", {boolText(value)}); }
    // Hands back the same application, so no second "Create" is recorded.
    std::shared_ptr<ReportApplication> applicationRef() override {
        m_world.record("ApplicationRef", {});
        return shared_from_this();
    }
    void logOn(const std::string& user, const std::string& password, const std::string& system,
               const std::string& authentication, bool flag1, bool flag2) override {
        // The user comes first, so a rule with firstArg can refuse the logon of one user and let
        // others in.
        m_world.record("LogOn",
                       {user, password, system, authentication, boolText(flag1), boolText(flag2)});
    }
    std::shared_ptr<reportapp::DocumentCollection> applicationDocuments() override {
        m_world.record("ApplicationDocuments", {});
        return std::make_shared<Documents>(m_world);
    }
    std::shared_ptr<reportapp::VariableCollection> applicationVariables() override {
        m_world.record("ApplicationVariables", {});
        // Rebuilt from the world on each call, so values set through earlier handles are dropped
        // here. Those handles keep their own state alive.
        m_appVariables.clear();
        for (const char* name : {"USERPROFILE"}) {
            // A name the world has no value for is left out, and asking for it by name then raises
            // error 1001.
            if (auto value = m_world.applicationVariable(name))
                m_appVariables.push_back(
                    std::make_shared<VariableState>(VariableState{{name, *value, false}}));
        }
        return std::make_shared<Variables>(m_world, m_appVariables, nullptr);
    }
    void appMethod25() override { m_world.record("AppMethod25", {}); }
    // Bypasses record(), so no failure rule applies and it can be called while another thread is
    // held in beforeCall.
    void interrupt() override {
        if (m_world.onInterrupt)
            m_world.onInterrupt();
    }
    bool callableFromAnyThread() const override { return !m_world.threadBound; }

private:
    ScriptedWorld& m_world;
    std::vector<std::shared_ptr<VariableState>> m_appVariables;
};

} // namespace

std::shared_ptr<reportapp::ReportApplication> ScriptedFactory::create() {
    // Recorded first, so a failure on "Create" means that no application is made.
    m_world.record("Create", {});
    return std::make_shared<Application>(m_world);
}

} // namespace vantrel::support
