/*
 * Turns the TOML text of a report file into a checked ReportFile. Text from load or a direct
 * caller goes through fromText, which applies the bounds check, parses, rejects unknown top-level
 * keys, and then reads the top-level fields, the variables and the columns. The helpers throw
 * Problem, which knows the fault and perhaps its position but not the file; fromText catches it
 * and adds the path to make a ReportError. The first problem found ends the reading, so no partly
 * filled report is returned.
 */
#include "reportapp/local/ReportFile.h"

#include "log/ShownText.h"
#include "reportapp/ReportError.h"
#include "toml/TomlBounds.h"
#include "toml/TomlFile.h"

#include <toml++/toml.h>

#include <filesystem>
#include <map>
#include <set>

namespace vantrel::reportapp::local {
namespace {

// A problem in a report file, with the place it was found when known.
class Problem {
public:
    // Without a region the line stays 0, which describe() takes to mean that the place is unknown.
    Problem(std::string what, const toml::source_region& where = {})
        : m_what(std::move(what)), m_line(where.begin.line), m_column(where.begin.column) {}
    explicit Problem(const tomltext::TomlBoundsBreach& breach)
        : m_what(breach.what), m_line(static_cast<toml::source_index>(breach.line)),
          m_column(static_cast<toml::source_index>(breach.column)) {}

    std::string describe() const {
        if (m_line == 0)
            return m_what;
        return "line " + std::to_string(m_line) + ", column " + std::to_string(m_column) + ": " +
               m_what;
    }

private:
    // Text and numbers are held by value because the parsed tables are destroyed as the exception
    // leaves fromText's try block, before describe() is called.
    std::string m_what;
    toml::source_index m_line;
    toml::source_index m_column;
};

ReportError refused(const std::string& path, const Problem& problem) {
    return ReportError(kErrorGeneral, "Cannot open report file " + log::quotedText(path) + ": " +
                                          problem.describe());
}

const char* typeName(toml::node_type type) {
    switch (type) {
    case toml::node_type::string:
        return "a string";
    case toml::node_type::boolean:
        return "a boolean";
    case toml::node_type::integer:
        return "an integer";
    case toml::node_type::floating_point:
        return "a number";
    case toml::node_type::table:
        return "a table";
    case toml::node_type::array:
        return "an array";
    default:
        return "a date or time";
    }
}

// Reads one field of a table, checking its type; nullopt when the key is absent.
template <typename T>
std::optional<T> field(const toml::table& table, const std::string& key, const char* expected,
                       const std::string& where) {
    const toml::node* node = table.get(key);
    if (!node)
        return std::nullopt;
    // value_exact converts nothing: an integer 1 given for a boolean, or a number given for a
    // string, falls through to the error below.
    if (auto value = node->value_exact<T>())
        return *value;
    throw Problem("\"" + key + "\"" + where + " must be " + expected + ", not " +
                      typeName(node->type()),
                  node->source());
}

// A field that must be there; a missing one is placed at its table's header, which the
// top-level table has none of.
template <typename T>
T required(const toml::table& table, const std::string& key, const char* expected,
           const std::string& where, bool topLevel = false) {
    // A key of the wrong type already throws inside field, so an empty result here can mean
    // nothing but an absent key.
    if (auto value = field<T>(table, key, expected, where))
        return *value;
    throw Problem("the key \"" + key + "\"" + where + " is missing",
                  topLevel ? toml::source_region{} : table.source());
}

// Callers run this before reading fields, so a misspelt "promt" is reported as unknown at its own
// position instead of as a missing "prompt" at the table's header.
void rejectUnknownKeys(const toml::table& table, const std::set<std::string>& known,
                       const std::string& what) {
    for (auto&& [key, node] : table) {
        if (!known.count(std::string(key.str())))
            throw Problem("unknown " + what + " " + log::quotedText(key.str()), key.source());
    }
}

// The parser's message without its "Error while parsing ...: " lead.
std::string parserMessage(std::string_view message) {
    const std::string_view lead = "Error while parsing ";
    if (message.substr(0, lead.size()) == lead) {
        // Cuts after the first colon and space: "Error while parsing key: bad character" becomes
        // "bad character". A message with the lead but no such colon is kept whole.
        if (const std::size_t colon = message.find(": "); colon != std::string_view::npos)
            message.remove_prefix(colon + 2);
    }
    return std::string(message);
}

// Accepts ASCII letters, digits, underscores and any byte from 0x80 up, so UTF-8 letters pass
// without being decoded. "start_date" and "2nd" pass; "start-date" and the empty string do not.
bool isIdentifier(const std::string& text) {
    if (text.empty())
        return false;
    // The unsigned type matters: where plain char is signed, bytes of UTF-8 sequences would be
    // negative and fail the comparison with 0x80.
    for (unsigned char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c >= 0x80))
            return false;
    return true;
}

// One [[variables]] entry, checked on its own.
ReportFileVariable readVariable(const toml::table& table) {
    const std::string where = " in [[variables]]";
    rejectUnknownKeys(table, {"name", "value", "prompt", "param"}, "variable field");
    ReportFileVariable variable;
    variable.name = required<std::string>(table, "name", "a string", where);
    if (variable.name.empty())
        throw Problem("a variable's \"name\" must not be empty", table.get("name")->source());
    // A prompt's name reaches the log and the windows, where it must show as it is.
    if (log::holdsControl(variable.name))
        throw Problem("the variable name " + log::quotedText(variable.name) +
                          " holds a control character",
                      table.get("name")->source());
    variable.value = required<std::string>(table, "value", "a string", where);
    variable.prompt = required<bool>(table, "prompt", "a boolean (true or false)", where);
    // The name doubles as the parameter when "param" is absent. A variable called "start date"
    // therefore needs its own "param", since the space fails the check below; that error points at
    // the table because there may be no "param" key to point at.
    variable.param = field<std::string>(table, "param", "a string", where).value_or(variable.name);
    if (!isIdentifier(variable.param))
        throw Problem("the variable " + log::quotedText(variable.name) + " needs a \"param\": " +
                          log::quotedText(variable.param) + " is no SQL parameter name",
                      table.source());
    return variable;
}

// Calls visit with each entry of an array of tables ([[key]]), when the key is there.
template <typename Visit>
void forEachTable(const toml::table& root, const std::string& key, Visit visit) {
    const toml::node* node = root.get(key);
    if (!node)
        return;
    // An inline array of tables is accepted as well as [[key]] headers, and an empty array simply
    // gives no visits. Entries are visited in file order, and whatever visit throws ends the loop.
    const toml::array* entries = node->as_array();
    if (!entries)
        throw Problem("\"" + key + "\" must be an array of tables ([[" + key + "]]), not " +
                          typeName(node->type()),
                      node->source());
    for (const toml::node& entry : *entries) {
        const toml::table* table = entry.as_table();
        if (!table)
            throw Problem("each entry of \"" + key + "\" must be a table, not " +
                              std::string(typeName(entry.type())),
                          entry.source());
        visit(*table);
    }
}

// One [[columns]] entry, checked on its own.
ReportFileColumn readColumn(const toml::table& table) {
    const std::string where = " in [[columns]]";
    rejectUnknownKeys(table, {"name", "format", "type"}, "column field");
    ReportFileColumn column;
    column.name = required<std::string>(table, "name", "a string", where);
    if (column.name.empty())
        throw Problem("a column's \"name\" must not be empty", table.get("name")->source());
    const std::optional<std::string> type = field<std::string>(table, "type", "a string", where);
    if (type && *type != "date")
        throw Problem("the type " + log::quotedText(*type) + " of the column " +
                          log::quotedText(column.name) + " is not \"date\", the one type known",
                      table.get("type")->source());
    const std::optional<std::string> code = field<std::string>(table, "format", "a string", where);
    // At least one of the two keys is needed. "format" alone may be any known code, "type" alone
    // falls back to the ISO date code, and with both the format must be a date one.
    if (!code && !type)
        throw Problem("the column " + log::quotedText(column.name) +
                          " declares neither a \"format\" nor a \"type\"",
                      table.source());
    std::optional<ColumnFormat> format =
        ColumnFormat::parse(code.value_or(ColumnFormat::kIsoDateCode));
    if (!format)
        throw Problem("the format " + log::quotedText(*code) + " of the column " +
                          log::quotedText(column.name) + " is none of " + ColumnFormat::kKnownCodes,
                      table.get("format")->source());
    if (type && format->kind() != ColumnFormat::Kind::Date)
        throw Problem("the date column " + log::quotedText(column.name) +
                          " needs a date format, not " + log::quotedText(*code),
                      table.get("format")->source());
    column.format = std::move(*format);
    return column;
}

} // namespace

// A failed read is reported in the same form as a faulty content, as a ReportError naming the
// path, but without a line or column.
ReportFile ReportFile::load(const std::string& path) {
    std::string text;
    try {
        text = tomltext::TomlFile::read(path);
    } catch (const tomltext::TomlReadError& error) {
        throw refused(path, Problem(error.what()));
    }
    return fromText(path, text);
}

ReportFile ReportFile::fromText(const std::string& path, std::string_view text) {
    ReportFile report;
    report.m_path = path;
    try {
        // The bounds are checked on the raw text first, so that the parser is never run on text
        // that breaches them.
        if (const auto breach = tomltext::TomlBounds::check(text))
            throw Problem(*breach);
        toml::table root;
        try {
            root = toml::parse(text, path);
        } catch (const toml::parse_error& error) {
            // Rethrown as a Problem so that the outer handler adds the path, as for every other
            // fault; the inner try keeps parser errors apart from the checks that follow.
            throw Problem(log::shownText(parserMessage(error.description())), error.source());
        }
        rejectUnknownKeys(root, {"name", "database", "query", "title", "variables", "columns"},
                          "key");

        const std::filesystem::path file(path);
        report.m_name =
            field<std::string>(root, "name", "a string", "").value_or(file.stem().string());
        if (report.m_name.empty())
            throw Problem("\"name\" must not be empty", root.get("name")->source());
        const std::string database = required<std::string>(root, "database", "a string", "", true);
        if (database.empty())
            throw Problem("\"database\" must not be empty", root.get("database")->source());
        // A relative database path is taken from the report file's folder, not the working
        // directory: "data.db" in "reports/sales.toml" becomes "reports/data.db". An absolute path
        // replaces the folder altogether.
        report.m_database = (file.parent_path() / database).string();
        report.m_query = required<std::string>(root, "query", "a string", "", true);
        report.m_title = field<std::string>(root, "title", "a string", "");

        std::set<std::string> variableNames;
        // Keeps the owner of each parameter so that a clash can name both variables. With "from"
        // and "until" both bound to "day", the second emplace inserts nothing and returns the
        // entry holding "from".
        std::map<std::string, std::string> params; // parameter -> variable
        forEachTable(root, "variables", [&](const toml::table& table) {
            ReportFileVariable variable = readVariable(table);
            if (!variableNames.insert(variable.name).second)
                throw Problem("the variable " + log::quotedText(variable.name) +
                                  " is defined twice",
                              table.get("name")->source());
            if (auto bound = params.emplace(variable.param, variable.name); !bound.second)
                throw Problem("the variables " + log::quotedText(bound.first->second) + " and " +
                                  log::quotedText(variable.name) + " both bind the parameter " +
                                  log::quotedText(variable.param),
                              table.source());
            report.m_variables.push_back(std::move(variable));
        });
        // Column names are compared exactly, so "Total" and "total" count as two columns.
        std::set<std::string> columnNames;
        forEachTable(root, "columns", [&](const toml::table& table) {
            ReportFileColumn column = readColumn(table);
            if (!columnNames.insert(column.name).second)
                throw Problem("the column " + log::quotedText(column.name) + " is declared twice",
                              table.get("name")->source());
            report.m_columns.push_back(std::move(column));
        });
    } catch (const Problem& problem) {
        throw refused(path, problem);
    }
    return report;
}

} // namespace vantrel::reportapp::local
