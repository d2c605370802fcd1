#pragma once

#include "reportapp/ReportApplication.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::support {

// One variable of a scripted document.
struct ScriptedVariable {
    std::string name;
    std::string value;
    bool prompt = false;
};

// A report the scripted application can open, keyed by the full path it is opened with.
struct ScriptedDocument {
    std::string name;
    std::vector<ScriptedVariable> variables;
};

// One call the report application received: the member's name as the automation model
// names it ("LogOn", "OpenDocument", "ExportAsExcel", "Value", ...) and its arguments as
// text (Booleans as "True" / "False").
struct ScriptedCall {
    std::string operation;
    std::vector<std::string> args;

    bool operator==(const ScriptedCall&) const = default;
};

// A failure to raise: on the chosen operation, optionally only when its first argument is
// a given text, and optionally only on the n-th such call (1-based); `times` limits how
// often it fires (0: every time).
struct ScriptedFailure {
    std::string operation;
    std::string description;
    std::int32_t number = 1000;
    std::optional<std::string> firstArg;
    int onCall = 0;
    int times = 0;
};

// The state behind every scripted application a test creates: the documents on "disk",
// the failures to raise, and the record of every call in order. "Create" is recorded for
// each application the factory makes.
class ScriptedWorld {
public:
    void addDocument(const std::string& path, ScriptedDocument document);
    void addFailure(ScriptedFailure failure);
    void failAlways(const std::string& operation, const std::string& description);
    void setApplicationVariable(const std::string& name, const std::string& value);

    // Called before each call is carried out (after it is recorded); a test may block
    // or throw here.
    std::function<void(const ScriptedCall&)> beforeCall;
    // Called when an application is asked to interrupt its running call, from any thread;
    // not recorded as a call.
    std::function<void()> onInterrupt;

    // When true, each export writes a small file at its path.
    bool writeExports = false;
    // When false, calls are not kept (for benchmarks); failures still apply.
    bool recordCalls = true;
    // When true, the applications say only their creating thread may call them.
    bool threadBound = false;

    std::vector<ScriptedCall> calls() const;
    // Only the calls of these operations, in order.
    std::vector<ScriptedCall> callsOf(const std::vector<std::string>& operations) const;
    // The operation names of every call, in order.
    std::vector<std::string> operations() const;
    void clearCalls();

    // The values the prompts of the document opened last from this path hold.
    std::map<std::string, std::string> lastValues(const std::string& path) const;

    // Internals for the scripted objects.
    void record(const std::string& operation, std::vector<std::string> args);
    std::optional<ScriptedDocument> document(const std::string& path) const;
    std::optional<std::string> applicationVariable(const std::string& name) const;
    void rememberValues(const std::string& path, std::map<std::string, std::string> values);

private:
    mutable std::mutex m_mutex;
    std::map<std::string, ScriptedDocument> m_documents;
    std::map<std::string, std::string> m_appVariables;
    std::map<std::string, std::map<std::string, std::string>> m_lastValues;
    std::vector<ScriptedFailure> m_failures;
    std::map<std::string, int> m_counts;
    std::vector<ScriptedCall> m_calls;
};

// Creates scripted applications over one world.
class ScriptedFactory : public reportapp::ReportApplicationFactory {
public:
    explicit ScriptedFactory(ScriptedWorld& world) : m_world(world) {}

    std::shared_ptr<reportapp::ReportApplication> create() override;

private:
    ScriptedWorld& m_world;
};

} // namespace vantrel::support
