/*
 * Reads a TOML job file into a JobSpec and writes a JobSpec back as such a file. Reading passes
 * the text through a bounds check and toml++ to a Reader, which finds a setter for each top-level
 * key and stops at the first one it cannot use; what several keys decide together is settled after
 * the last. Relative paths are resolved only when a job is read from a file, not from text alone.
 * Writing builds the whole text in memory, puts it in a temporary file and moves that over the
 * target.
 */
#include "jobfile/JobFile.h"

#include "batch/Bursting.h"
#include "batch/JobWords.h"
#include "batch/Seconds.h"
#include "batch/Shards.h"
#include "jobfile/FileReplace.h"
#include "jobfile/ReportTimeout.h"
#include "log/ShownText.h"
#include "reportapp/ByteSize.h"
#include "toml/TomlBounds.h"
#include "toml/TomlFile.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace vantrel::jobfile {
namespace {

using batch::JobSpec;

// Names the file and, when the node knows it, where in the file.
std::string where(const std::string& path, const toml::source_region& source) {
    std::string text = "Cannot use job file " + log::quotedText(path);
    // toml++ counts lines from 1, so 0 means that no place is known and the message names the file
    // alone.
    if (source.begin.line > 0)
        text += ": line " + std::to_string(source.begin.line) + ", column " +
                std::to_string(source.begin.column);
    return text;
}

// The keys of one file, read into a job; what the keys say together is settled by finish().
class Reader {
public:
    // The job is held by reference and filled in place, so it must outlive the reader.
    Reader(std::string path, JobSpec& job) : m_path(std::move(path)), m_job(job) {}

    void readKey(const std::string& key, const toml::node& node) {
        // This comes before the lookup, so a key such as "db-password" gets this advice and not
        // just "unknown key". The names let through hold a path or a flag, not a password.
        if (key.find("password") != std::string::npos && key != "password-file" &&
            key != "password-stdin" && key != "reader-password-file")
            fail(node, "key " + log::quotedText(key) +
                           " would store a password; a job file never holds one: give it "
                           "with --password-stdin, --password-file or the credential store");
        using Read = std::function<void(Reader&, const std::string&, const toml::node&)>;
        // The map is built once and shared by every Reader, which is why each setter is handed its
        // reader instead of capturing one. A new key needs an entry here and, to survive a round
        // trip, a line in write().
        static const std::map<std::string, Read> kKeys = {
            {"source", [](Reader& r, auto& k, auto& n) { r.m_job.source = r.text(k, n); }},
            {"report", [](Reader& r, auto& k, auto& n) { r.m_job.reports = r.texts(k, n); }},
            {"target", [](Reader& r, auto& k, auto& n) { r.m_job.target = r.text(k, n); }},
            {"format", [](Reader& r, auto& k, auto& n) { r.choice(k, n, r.m_job.format); }},
            {"logon", [](Reader& r, auto& k, auto& n) { r.choice(k, n, r.m_job.logon); }},
            {"user", [](Reader& r, auto& k, auto& n) { r.m_job.user = r.text(k, n); }},
            {"cms", [](Reader& r, auto& k, auto& n) { r.m_job.cms = r.text(k, n); }},
            {"affix", [](Reader& r, auto& k, auto& n) { r.choice(k, n, r.m_job.affix); }},
            {"affix-after",
             [](Reader& r, auto& k, auto& n) {
                 r.m_job.affixPlace =
                     r.flag(k, n) ? batch::AffixPlace::After : batch::AffixPlace::Before;
             }},
            {"apply-prompts", [](Reader& r, auto& k, auto& n) { r.m_applyPrompts = r.flag(k, n); }},
            {"prompt", [](Reader& r, auto& k, auto& n) { r.prompts(k, n); }},
            {"password-file", [](Reader& r, auto& k, auto& n) { r.m_passwordFile = r.text(k, n); }},
            {"password-stdin",
             [](Reader& r, auto& k, auto& n) { r.m_passwordStdin = r.flag(k, n); }},
            {"reader-user",
             [](Reader& r, auto& k, auto& n) { r.m_job.reader.user = r.text(k, n); }},
            {"reader-system",
             [](Reader& r, auto& k, auto& n) { r.m_job.reader.system = r.text(k, n); }},
            {"reader-password-file",
             [](Reader& r, auto& k, auto& n) { r.m_job.reader.passwordFile = r.text(k, n); }},
            {"engine",
             [](Reader& r, auto& k, auto& n) {
                 // The job's engine is optional, so that a missing key can be told from a chosen
                 // engine; choice() needs a plain value to fill.
                 reportapp::Engine engine{};
                 r.choice(k, n, engine);
                 r.m_job.engine = engine;
             }},
            {"profile", [](Reader& r, auto& k, auto& n) { r.m_job.profile = r.text(k, n); }},
            {"max-result-size",
             [](Reader& r, auto& k, auto& n) { r.m_job.resultStore.maxResultSize = r.size(k, n); }},
            {"min-temp-free",
             [](Reader& r, auto& k, auto& n) { r.m_job.resultStore.minTempFree = r.size(k, n); }},
            {"report-timeout", [](Reader& r, auto& k, auto& n) { r.seconds(k, n); }},
            {"retries", [](Reader& r, auto& k, auto& n) { r.count(k, n); }},
            {"summary-json",
             [](Reader& r, auto& k, auto& n) { r.m_job.summaryFile = r.text(k, n); }},
            {"name-template",
             [](Reader& r, auto& k, auto& n) { r.m_job.nameTemplate = r.text(k, n); }},
            {"burst", [](Reader& r, auto& k, auto& n) { r.burst(k, n); }},
            {"shard", [](Reader& r, auto& k, auto& n) { r.shard(k, n); }},
        };
        const auto found = kKeys.find(key);
        // A misspelled key stops the job here instead of being passed over silently.
        if (found == kKeys.end())
            fail(node, "unknown key " + log::quotedText(key));
        found->second(*this, key, node);
    }

    // Settles what depends on more than one key.
    void finish() {
        // A password-stdin of false counts as not given, so it may stand beside password-file.
        if (m_passwordStdin.value_or(false) && m_passwordFile)
            throw JobFileError("Cannot use job file \"" + m_path +
                               "\": it gives both password-stdin and password-file");
        if (m_passwordStdin.value_or(false))
            m_job.passwordSource = batch::PasswordSource::Stdin;
        else if (m_passwordFile) {
            m_job.passwordSource = batch::PasswordSource::File;
            m_job.passwordFile = *m_passwordFile;
        }
        // Prompt values are there to be applied unless the file says otherwise.
        m_job.applyPrompts = m_applyPrompts.value_or(!m_job.presets.empty());
    }

private:
    [[noreturn]] void fail(const toml::node& node, const std::string& what) const {
        throw JobFileError(where(m_path, node.source()) + ": " + what);
    }
    [[noreturn]] void wrongType(const std::string& key, const toml::node& node,
                                const char* wanted) const {
        fail(node, "\"" + key + "\" must be " + wanted);
    }

    std::string text(const std::string& key, const toml::node& node) const {
        // value_exact converts nothing: the number 5 is refused, not taken as "5".
        const auto value = node.value_exact<std::string>();
        if (!value)
            wrongType(key, node, "a string");
        return *value;
    }
    template <typename Choice>
    void choice(const std::string& key, const toml::node& node, Choice& out) const {
        const std::string word = text(key, node);
        // The accepted words and those listed in the message both come from batch, by the type of
        // out. A wrong word throws before out is changed.
        const auto value = batch::choiceOf<Choice>(word);
        if (!value)
            fail(node, "\"" + key + "\" must be one of " + batch::wordList<Choice>(", ") +
                           ", not " + log::quotedText(word));
        out = *value;
    }
    std::vector<std::string> texts(const std::string& key, const toml::node& node) const {
        const toml::array* array = node.as_array();
        if (!array)
            wrongType(key, node, "an array of strings");
        // An empty array gives an empty list, which for "report" is not the same as leaving the
        // key out.
        std::vector<std::string> values;
        for (const toml::node& element : *array) {
            const auto value = element.value_exact<std::string>();
            // The element is passed on, not the array, so the message points at the wrong value
            // itself.
            if (!value)
                wrongType(key, element, "an array of strings");
            values.push_back(*value);
        }
        return values;
    }
    bool flag(const std::string& key, const toml::node& node) const {
        const auto value = node.value_exact<bool>();
        if (!value)
            wrongType(key, node, "true or false");
        return *value;
    }
    void prompts(const std::string& key, const toml::node& node) {
        const toml::table* table = node.as_table();
        if (!table)
            wrongType(key, node, "a table of prompt names and values");
        // A TOML table is kept by name; the place of each value gives back the file's order.
        std::vector<std::pair<std::string, const toml::node*>> entries;
        // The pointers lead into the parsed table, which must stay unchanged until the loop below
        // is done.
        for (const auto& [name, value] : *table)
            entries.emplace_back(std::string(name.str()), &value);
        std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            const toml::source_position pa = a.second->source().begin;
            const toml::source_position pb = b.second->source().begin;
            return pa.line != pb.line ? pa.line < pb.line : pa.column < pb.column;
        });
        for (const auto& [name, value] : entries) {
            const auto text = value->value_exact<std::string>();
            if (!text)
                fail(*value, "prompt " + log::quotedText(name) + " must have a string value");
            if (name.empty())
                fail(*value, "a prompt name must not be empty");
            // A prompt's name reaches the log and the windows, where it must show as it is.
            if (log::holdsControl(name))
                fail(*value,
                     "the prompt name " + log::quotedText(name) + " holds a control character");
            m_job.presets.push_back({name, *text});
        }
    }
    void seconds(const std::string& key, const toml::node& node) {
        const auto value = node.value<double>(); // an integer is fine too
        // value<double> may convert, so the type test limits it to numbers. The order of the tests
        // matters, as admits() may only be asked once there is a value.
        if (!value || !(node.is_integer() || node.is_floating_point()) ||
            !ReportTimeout::admits(*value))
            fail(node, "\"" + key + "\" " + ReportTimeout::rangeText());
        m_job.reportTimeout = batch::millisecondsOf(*value);
    }
    // A whole number of bytes, or a size as on the command line ("512M", "16G").
    std::uint64_t size(const std::string& key, const toml::node& node) const {
        if (const auto number = node.value_exact<std::int64_t>()) {
            // The sign is checked before the cast, which would turn -1 into 18446744073709551615.
            if (*number <= 0)
                fail(node, "\"" + key + "\" must be more than 0 bytes");
            return static_cast<std::uint64_t>(*number);
        }
        // A value that is neither a whole number nor a string, such as 1.5, ends up here and is
        // refused.
        const auto text = node.value_exact<std::string>();
        if (!text)
            wrongType(key, node, "a number of bytes or a size such as \"16G\"");
        const auto bytes = reportapp::parseByteSize(*text);
        if (!bytes)
            fail(node, "\"" + key + "\" must be a size above 0 such as 512M or 16G (K, M, G, " +
                           "T: KiB to TiB), not \"" + *text + "\"");
        return *bytes;
    }
    void burst(const std::string& key, const toml::node& node) {
        try {
            m_job.burst = batch::parseBurst(text(key, node));
        } catch (const batch::JobSpecError& error) {
            // The error from parseBurst is thrown anew, so that the message also names the file,
            // the place and the key.
            fail(node, "\"" + key + "\": " + error.what());
        }
    }
    void shard(const std::string& key, const toml::node& node) {
        const std::string given = text(key, node);
        m_job.shard = batch::parseShard(given);
        if (!m_job.shard)
            fail(node, "\"" + key + "\" must be K/N with N from 1 to " +
                           std::to_string(batch::kMaxShards) + " and K from 1 to N, not " +
                           log::quotedText(given));
    }
    void count(const std::string& key, const toml::node& node) {
        const auto value = node.value_exact<std::int64_t>();
        if (!value)
            wrongType(key, node, "a whole number");
        // The range is checked on the 64-bit value, before the cast to int could cut a large
        // number down to one that looks valid.
        if (*value < 0 || *value > 100)
            fail(node, "\"" + key + "\" must be from 0 to 100");
        m_job.retries = static_cast<int>(*value);
    }

    std::string m_path;
    JobSpec& m_job;
    // These wait for finish(), since their meaning depends on other keys. They are optional
    // because a missing key differs from false: prompts without apply-prompts are applied, while
    // apply-prompts = false keeps them from it.
    std::optional<bool> m_applyPrompts;
    std::optional<bool> m_passwordStdin;
    std::optional<std::string> m_passwordFile;
};

// The detour through char8_t makes the path take the bytes as UTF-8 on Windows too.
std::filesystem::path fsPath(const std::string& path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

// The [prompt] table in the job's order, which a TOML table would give by name; each line
// is written by toml++, so names and values are quoted as TOML wants them.
std::string promptSection(const std::vector<batch::PromptPreset>& presets) {
    // TOML refuses a key given twice in one table, so a prompt name repeated in the job must not
    // be written twice.
    std::vector<batch::PromptPreset> unique;
    for (const batch::PromptPreset& preset : presets)
        batch::setPreset(unique, preset.name, preset.value);
    std::ostringstream text;
    text << "\n[prompt]\n";
    for (const batch::PromptPreset& preset : unique)
        text << toml::table{{preset.name, preset.value}} << '\n';
    return text.str();
}

// A relative path of the file's own is taken from the file's folder, so a job runs alike
// from whichever folder a scheduler starts it in; a path with a root stays as it is.
void resolveAgainst(const std::filesystem::path& folder, std::string& path) {
    const std::filesystem::path given = fsPath(path);
    // An empty path stands for a setting not given; joined to the folder, it would turn into the
    // folder itself. On Windows, "C:x" and "\x" have a root of their own and stay too.
    if (path.empty() || given.has_root_directory() || given.has_root_name())
        return;
    // From "/jobs/night", "../out" becomes "/jobs/out". This works on the text alone, so the
    // target need not exist and links are not followed.
    const std::u8string resolved = (folder / given).lexically_normal().u8string();
    path.assign(resolved.begin(), resolved.end());
}

} // namespace

JobSpec JobFile::read(const std::string& path) {
    std::string text;
    try {
        text = tomltext::TomlFile::read(path);
    } catch (const tomltext::TomlReadError& error) {
        const bool unreadable = error.cause() == tomltext::TomlReadError::Cause::Unreadable;
        throw JobFileError("Cannot open job file " + log::quotedText(path) + ": " +
                           (unreadable ? "it does not exist or cannot be read" : error.what()));
    }
    JobSpec job = fromText(path, text);
    std::error_code error;
    // The path is made absolute first because a bare "job.toml" has no parent: started in "/jobs",
    // it becomes "/jobs/job.toml" and the folder is "/jobs".
    const std::filesystem::path folder =
        std::filesystem::absolute(fsPath(path), error).parent_path();
    // If the absolute path cannot be found, the paths stay as they were written. The password file
    // is among them only because finish() has already put it into the job.
    if (!error)
        for (std::string* relative : {&job.source, &job.target, &job.passwordFile,
                                      &job.reader.passwordFile, &job.profile, &job.summaryFile})
            resolveAgainst(folder, *relative);
    return job;
}

JobSpec JobFile::fromText(const std::string& path, std::string_view text) {
    // The check runs before the parser, so text that breaks a bound is refused without being
    // parsed.
    if (const auto breach = tomltext::TomlBounds::check(text)) {
        // A region made by hand lets where() word this place like that of a parsed node.
        toml::source_region place;
        place.begin = {static_cast<toml::source_index>(breach->line),
                       static_cast<toml::source_index>(breach->column)};
        throw JobFileError(where(path, place) + ": " + breach->what);
    }
    toml::table table;
    try {
        table = toml::parse(text, path);
    } catch (const toml::parse_error& error) {
        // The parser's description may quote characters from the file, so it goes through
        // shownText before it reaches a message.
        throw JobFileError(where(path, error.source()) + ": " +
                           log::shownText(error.description()));
    }
    JobSpec job;
    Reader reader(path, job);
    // The table gives its keys by name and not in file order. A setter must therefore not rely on
    // another key being read already, and of two bad keys the first by name is reported.
    for (const auto& [key, node] : table)
        reader.readKey(std::string(key.str()), node);
    reader.finish();
    return job;
}

void JobFile::write(const std::string& path, const JobSpec& job) {
    toml::table table;
    // An empty text means the setting was not given, so its key is left out instead of written as
    // "".
    const auto putText = [&](const char* key, const std::string& value) {
        if (!value.empty())
            table.insert_or_assign(key, value);
    };
    putText("source", job.source);
    // A list that is set but empty is still written, as an empty array, so it does not read back
    // as no list.
    if (job.reports) {
        toml::array reports;
        for (const auto& report : *job.reports)
            reports.push_back(report);
        table.insert_or_assign("report", std::move(reports));
    }
    putText("target", job.target);
    table.insert_or_assign("format", batch::wordOf(job.format));
    table.insert_or_assign("logon", batch::wordOf(job.logon));
    putText("user", job.user);
    putText("cms", job.cms);
    putText("affix", batch::wordOf(job.affix));
    if (job.affixPlace == batch::AffixPlace::After)
        table.insert_or_assign("affix-after", true);
    // This is written even when false: without the key, finish() would turn it on for a job that
    // has prompts.
    table.insert_or_assign("apply-prompts", job.applyPrompts);
    // At most one password key is written, so the file cannot run into the conflict that finish()
    // refuses.
    switch (job.passwordSource) {
    case batch::PasswordSource::None:
        break;
    case batch::PasswordSource::Stdin:
        table.insert_or_assign("password-stdin", true);
        break;
    case batch::PasswordSource::File:
        table.insert_or_assign("password-file", job.passwordFile);
        break;
    }
    putText("reader-user", job.reader.user);
    putText("reader-system", job.reader.system);
    putText("reader-password-file", job.reader.passwordFile);
    if (job.engine)
        table.insert_or_assign("engine", batch::wordOf(*job.engine));
    putText("profile", job.profile);
    // Sizes are read no larger than a TOML integer holds; a default bound is left out.
    const reportapp::ResultStoreLimits defaults;
    if (job.resultStore.maxResultSize != defaults.maxResultSize)
        table.insert_or_assign("max-result-size",
                               static_cast<std::int64_t>(job.resultStore.maxResultSize));
    if (job.resultStore.minTempFree != defaults.minTempFree)
        table.insert_or_assign("min-temp-free",
                               static_cast<std::int64_t>(job.resultStore.minTempFree));
    // The value is written in seconds, the unit that the reader expects; a zero timeout leaves the
    // key out.
    if (job.reportTimeout.count() > 0)
        table.insert_or_assign("report-timeout", batch::secondsOf(job.reportTimeout));
    if (job.retries > 0)
        table.insert_or_assign("retries", static_cast<std::int64_t>(job.retries));
    putText("summary-json", job.summaryFile);
    putText("name-template", job.nameTemplate);
    // Prompt and values are joined by "=" into the single string that the "burst" key holds. An
    // empty prompt means that the job has no burst.
    if (!job.burst.prompt.empty())
        table.insert_or_assign("burst", job.burst.prompt + "=" + batch::burstValuesText(job.burst));
    if (job.shard)
        table.insert_or_assign("shard", batch::shardText(*job.shard));

    std::ostringstream text;
    text << table << '\n';
    // The prompts must come last: in TOML, plain keys that follow the [prompt] header would belong
    // to that table.
    if (!job.presets.empty())
        text << promptSection(job.presets);
    const std::filesystem::path target = fsPath(path);
    std::filesystem::path temporary = target;
    // The suffix is added to the full name, "job.toml" becoming "job.toml.tmp", and must match the
    // name given to replaceFile below. Being in the target's folder keeps the move within one file
    // system.
    temporary += ".tmp";
    {
        // Binary mode keeps LF line ends on Windows. The stream lives in its own block so that it
        // is closed before the move, as Windows may refuse to move an open file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text.str();
        // The flush brings a late write error, such as a full disk, into the stream's state before
        // the test; the destructor would swallow it.
        out.flush();
        if (!out)
            throw JobFileError("Cannot write job file \"" + path + "\"");
    }
    std::string why;
    // Until this move the old job file is untouched, so a failure up to here leaves it as it was.
    if (!replaceFile(path + ".tmp", path, why)) {
        // An error while cleaning up is dropped, so the exception carries the cause of the failed
        // move.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw JobFileError("Cannot write job file \"" + path + "\": " + why);
    }
}

} // namespace vantrel::jobfile
