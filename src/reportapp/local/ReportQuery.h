#pragma once

#include "reportapp/local/ReportFile.h"
#include "reportapp/local/SqliteConnection.h"
#include "reportapp/local/SqliteStatement.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::reportapp::local {

// A report's query prepared on its database, which is opened read-only and never created.
class ReportQuery {
public:
    // Throws std::runtime_error naming the cause (a missing database, SQLite's message).
    explicit ReportQuery(const ReportFile& report);

    const std::vector<std::string>& columns() const { return m_columns; }
    // Binds each named parameter of the query to the value given for it (by parameter
    // name, without its ':', '@' or '$'), always as text; a parameter without a value and a
    // positional one throw std::runtime_error.
    void bind(const std::map<std::string, std::string>& values);

    SqliteConnection& connection() { return *m_connection; }
    SqliteStatement& statement() { return *m_statement; }

private:
    std::optional<SqliteConnection> m_connection;
    std::optional<SqliteStatement> m_statement;
    std::vector<std::string> m_columns;
};

} // namespace vantrel::reportapp::local
