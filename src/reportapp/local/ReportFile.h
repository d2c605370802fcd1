#pragma once

#include "reportapp/local/ColumnFormat.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::reportapp::local {

// One [[variables]] entry of a report file.
struct ReportFileVariable {
    std::string name;
    std::string value;
    bool prompt = false;
    std::string param; // the SQL parameter it binds, without its ':', '@' or '$'
};

// One [[columns]] entry of a report file: how a column of the result shows.
struct ReportFileColumn {
    std::string name;
    ColumnFormat format;
};

// A report file (*.rep): TOML naming the document, its SQLite database, its query and its
// variables, and the formats it declares for columns of the result.
class ReportFile {
public:
    // Reads and checks the file; throws ReportError naming the file, the line and column
    // where known, and what is wrong.
    static ReportFile load(const std::string& path);
    // Reads and checks a report file's text as if it were the file at `path`.
    static ReportFile fromText(const std::string& path, std::string_view text);

    const std::string& path() const { return m_path; }
    const std::string& name() const { return m_name; }
    // The database file, resolved against the report file's folder.
    const std::string& database() const { return m_database; }
    const std::string& query() const { return m_query; }
    const std::optional<std::string>& title() const { return m_title; }
    const std::vector<ReportFileVariable>& variables() const { return m_variables; }
    const std::vector<ReportFileColumn>& columns() const { return m_columns; }

private:
    std::string m_path;
    std::string m_name;
    std::string m_database;
    std::string m_query;
    std::optional<std::string> m_title;
    std::vector<ReportFileVariable> m_variables;
    std::vector<ReportFileColumn> m_columns;
};

} // namespace vantrel::reportapp::local
