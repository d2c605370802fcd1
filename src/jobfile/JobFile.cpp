#include "jobfile/JobFile.h"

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

// Names the file and, when the node knows it, where in the file.
std::string where(const std::string& path, const toml::source_region& source) {
    std::string text = "Cannot use job file " + log::quotedText(path);
    if (source.begin.line > 0)
        text += ": line " + std::to_string(source.begin.line) + ", column " +
                std::to_string(source.begin.column);
    return text;
}

class Reader {
public:
    Reader(std::string path, JobSettings& settings) : m_path(std::move(path)), m_out(settings) {}

    void readKey(const std::string& key, const toml::node& node) {
        if (key.find("password") != std::string::npos && key != "password-file" &&
            key != "password-stdin" && key != "reader-password-file")
            fail(node, "key " + log::quotedText(key) +
                           " would store a password; a job file never holds one: give it "
                           "with --password-stdin, --password-file or the credential store");
        static const std::map<std::string,
                              std::function<void(Reader&, const std::string&, const toml::node&)>>
            kKeys = {
                {"source", [](Reader& r, auto& k, auto& n) { r.text(k, n, r.m_out.source); }},
                {"report", [](Reader& r, auto& k, auto& n) { r.texts(k, n, r.m_out.report); }},
                {"target", [](Reader& r, auto& k, auto& n) { r.text(k, n, r.m_out.target); }},
                {"format",
                 [](Reader& r, auto& k, auto& n) {
                     r.text(k, n, r.m_out.format, {"Excel", "PDF", "RTF", "TXT"});
                 }},
                {"logon",
                 [](Reader& r, auto& k, auto& n) {
                     r.text(k, n, r.m_out.logon, {"Universe", "FreehandSQL"});
                 }},
                {"user", [](Reader& r, auto& k, auto& n) { r.text(k, n, r.m_out.user); }},
                {"cms", [](Reader& r, auto& k, auto& n) { r.text(k, n, r.m_out.cms); }},
                {"affix",
                 [](Reader& r, auto& k, auto& n) {
                     r.text(k, n, r.m_out.affix, {"Date", "DateTime"});
                 }},
                {"affix-after",
                 [](Reader& r, auto& k, auto& n) { r.flag(k, n, r.m_out.affixAfter); }},
                {"apply-prompts",
                 [](Reader& r, auto& k, auto& n) { r.flag(k, n, r.m_out.applyPrompts); }},
                {"prompt", [](Reader& r, auto& k, auto& n) { r.prompts(k, n); }},
                {"password-file",
                 [](Reader& r, auto& k, auto& n) { r.text(k, n, r.m_out.passwordFile); }},
                {"password-stdin",
                 [](Reader& r, auto& k, auto& n) { r.flag(k, n, r.m_out.passwordStdin); }},
                {"reader-user",
                 [](Reader& r, auto& k, auto& n) { r.text(k, n, r.m_out.readerUser); }},
                {"reader-system",
                 [](Reader& r, auto& k, auto& n) { r.text(k, n, r.m_out.readerSystem); }},
                {"reader-password-file",
                 [](Reader& r, auto& k, auto& n) { r.text(k, n, r.m_out.readerPasswordFile); }},
                {"engine",
                 [](Reader& r, auto& k, auto& n) {
                     r.text(k, n, r.m_out.engine, {"local", "com"});
                 }},
                {"profile", [](Reader& r, auto& k, auto& n) { r.text(k, n, r.m_out.profile); }},
                {"max-result-size",
                 [](Reader& r, auto& k, auto& n) { r.size(k, n, r.m_out.maxResultSize); }},
                {"min-temp-free",
                 [](Reader& r, auto& k, auto& n) { r.size(k, n, r.m_out.minTempFree); }},
                {"report-timeout", [](Reader& r, auto& k, auto& n) { r.seconds(k, n); }},
                {"retries", [](Reader& r, auto& k, auto& n) { r.count(k, n); }},
                {"summary-json",
                 [](Reader& r, auto& k, auto& n) { r.text(k, n, r.m_out.summaryJson); }},
            };
        const auto found = kKeys.find(key);
        if (found == kKeys.end())
            fail(node, "unknown key " + log::quotedText(key));
        found->second(*this, key, node);
    }

private:
    [[noreturn]] void fail(const toml::node& node, const std::string& what) const {
        throw JobFileError(where(m_path, node.source()) + ": " + what);
    }
    [[noreturn]] void wrongType(const std::string& key, const toml::node& node,
                                const char* wanted) const {
        fail(node, "\"" + key + "\" must be " + wanted);
    }

    void text(const std::string& key, const toml::node& node, std::optional<std::string>& out,
              std::vector<std::string> allowed = {}) {
        const auto value = node.value_exact<std::string>();
        if (!value)
            wrongType(key, node, "a string");
        if (!allowed.empty() &&
            std::find(allowed.begin(), allowed.end(), *value) == allowed.end()) {
            std::string list;
            for (const auto& entry : allowed)
                list += (list.empty() ? "" : ", ") + entry;
            fail(node,
                 "\"" + key + "\" must be one of " + list + ", not " + log::quotedText(*value));
        }
        out = *value;
    }
    void texts(const std::string& key, const toml::node& node,
               std::optional<std::vector<std::string>>& out) {
        const toml::array* array = node.as_array();
        if (!array)
            wrongType(key, node, "an array of strings");
        std::vector<std::string> values;
        for (const toml::node& element : *array) {
            const auto value = element.value_exact<std::string>();
            if (!value)
                wrongType(key, element, "an array of strings");
            values.push_back(*value);
        }
        out = std::move(values);
    }
    void flag(const std::string& key, const toml::node& node, std::optional<bool>& out) {
        const auto value = node.value_exact<bool>();
        if (!value)
            wrongType(key, node, "true or false");
        out = *value;
    }
    void prompts(const std::string& key, const toml::node& node) {
        const toml::table* table = node.as_table();
        if (!table)
            wrongType(key, node, "a table of prompt names and values");
        for (const auto& [name, value] : *table) {
            const auto text = value.value_exact<std::string>();
            if (!text)
                fail(value, "prompt " + log::quotedText(name.str()) + " must have a string value");
            if (name.str().empty())
                fail(value, "a prompt name must not be empty");
            // A prompt's name reaches the log and the windows, where it must show as it is.
            if (log::holdsControl(name.str()))
                fail(value, "the prompt name " + log::quotedText(name.str()) +
                                " holds a control character");
            m_out.prompt.emplace_back(std::string(name.str()), *text);
        }
    }
    void seconds(const std::string& key, const toml::node& node) {
        const auto value = node.value<double>(); // an integer is fine too
        if (!value || !(node.is_integer() || node.is_floating_point()) ||
            !ReportTimeout::admits(*value))
            fail(node, "\"" + key + "\" " + ReportTimeout::rangeText());
        m_out.reportTimeout = *value;
    }
    // A whole number of bytes, or a size as on the command line ("512M", "16G").
    void size(const std::string& key, const toml::node& node, std::optional<std::uint64_t>& out) {
        if (const auto number = node.value_exact<std::int64_t>()) {
            if (*number <= 0)
                fail(node, "\"" + key + "\" must be more than 0 bytes");
            out = static_cast<std::uint64_t>(*number);
        } else if (const auto text = node.value_exact<std::string>()) {
            out = reportapp::parseByteSize(*text);
            if (!out)
                fail(node, "\"" + key + "\" must be a size above 0 such as 512M or 16G (K, M, G, " +
                               "T: KiB to TiB), not \"" + *text + "\"");
        } else {
            wrongType(key, node, "a number of bytes or a size such as \"16G\"");
        }
    }
    void count(const std::string& key, const toml::node& node) {
        const auto value = node.value_exact<std::int64_t>();
        if (!value)
            wrongType(key, node, "a whole number");
        if (*value < 0 || *value > 100)
            fail(node, "\"" + key + "\" must be from 0 to 100");
        m_out.retries = static_cast<int>(*value);
    }

    std::string m_path;
    JobSettings& m_out;
};

std::filesystem::path fsPath(const std::string& path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

} // namespace

JobSettings JobFile::read(const std::string& path) {
    std::string text;
    try {
        text = tomltext::TomlFile::read(path);
    } catch (const tomltext::TomlReadError& error) {
        const bool unreadable = error.cause() == tomltext::TomlReadError::Cause::Unreadable;
        throw JobFileError("Cannot open job file " + log::quotedText(path) + ": " +
                           (unreadable ? "it does not exist or cannot be read" : error.what()));
    }
    return fromText(path, text);
}

JobSettings JobFile::fromText(const std::string& path, std::string_view text) {
    if (const auto breach = tomltext::TomlBounds::check(text)) {
        toml::source_region place;
        place.begin = {static_cast<toml::source_index>(breach->line),
                       static_cast<toml::source_index>(breach->column)};
        throw JobFileError(where(path, place) + ": " + breach->what);
    }
    toml::table table;
    try {
        table = toml::parse(text, path);
    } catch (const toml::parse_error& error) {
        throw JobFileError(where(path, error.source()) + ": " +
                           log::shownText(error.description()));
    }
    JobSettings settings;
    Reader reader(path, settings);
    for (const auto& [key, node] : table)
        reader.readKey(std::string(key.str()), node);
    return settings;
}

void JobFile::write(const std::string& path, const JobSettings& s) {
    toml::table table;
    const auto put = [&](const char* key, const auto& value) {
        if (value)
            table.insert_or_assign(key, *value);
    };
    put("source", s.source);
    if (s.report) {
        toml::array reports;
        for (const auto& report : *s.report)
            reports.push_back(report);
        table.insert_or_assign("report", std::move(reports));
    }
    put("target", s.target);
    put("format", s.format);
    put("logon", s.logon);
    put("user", s.user);
    put("cms", s.cms);
    put("affix", s.affix);
    put("affix-after", s.affixAfter);
    put("apply-prompts", s.applyPrompts);
    put("password-file", s.passwordFile);
    put("password-stdin", s.passwordStdin);
    put("reader-user", s.readerUser);
    put("reader-system", s.readerSystem);
    put("reader-password-file", s.readerPasswordFile);
    put("engine", s.engine);
    put("profile", s.profile);
    // Sizes are read no larger than a TOML integer holds.
    for (const auto& [key, bytes] :
         {std::pair{"max-result-size", s.maxResultSize}, std::pair{"min-temp-free", s.minTempFree}})
        if (bytes)
            table.insert_or_assign(key, static_cast<std::int64_t>(*bytes));
    put("report-timeout", s.reportTimeout);
    if (s.retries)
        table.insert_or_assign("retries", static_cast<std::int64_t>(*s.retries));
    put("summary-json", s.summaryJson);
    if (!s.prompt.empty()) {
        toml::table prompts;
        for (const auto& [name, value] : s.prompt)
            prompts.insert_or_assign(name, value);
        table.insert_or_assign("prompt", std::move(prompts));
    }

    std::ostringstream text;
    text << table << '\n';
    const std::filesystem::path target = fsPath(path);
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text.str();
        out.flush();
        if (!out)
            throw JobFileError("Cannot write job file \"" + path + "\"");
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw JobFileError("Cannot write job file \"" + path + "\": " + error.message());
    }
}

} // namespace vantrel::jobfile
