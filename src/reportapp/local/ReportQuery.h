#pragma once

#include "reportapp/local/ReportFile.h"
#include "reportapp/local/SqliteConnection.h"
#include "reportapp/local/SqliteConnectionPool.h"
#include "reportapp/local/SqliteStatement.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::reportapp::local {

// A report's query prepared on its database, which is opened read-only and never created.
// From its preparation to its end the query reads in one transaction, so the columns it
// names are those its rows have even when another process changes the database meanwhile.
class ReportQuery {
public:
    // Takes the connection from the pool; throws std::runtime_error naming the cause (a
    // missing database, SQLite's message).
    ReportQuery(const ReportFile& report, SqliteConnectionPool& connections);
    ReportQuery(const ReportQuery&) = delete;
    ReportQuery& operator=(const ReportQuery&) = delete;

    const std::vector<std::string>& columns() const { return m_columns; }
    // Binds each named parameter of the query to the value given for it (by parameter
    // name, without its ':', '@' or '$'), always as text; a parameter without a value and a
    // positional one throw std::runtime_error.
    void bind(const std::map<std::string, std::string>& values);

    SqliteConnection& connection() { return m_lease->connection(); }
    SqliteStatement& statement() { return *m_statement; }

private:
    // Ends the read transaction, after the statement and before the lease ends, so the
    // connection goes back at rest.
    struct EndTransaction {
        sqlite3* db = nullptr;
        ~EndTransaction() {
            if (db && !sqlite3_get_autocommit(db))
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    };

    std::optional<SqliteConnectionPool::Lease> m_lease;
    EndTransaction m_transaction;
    std::optional<SqliteStatement> m_statement;
    std::vector<std::string> m_columns;
};

} // namespace vantrel::reportapp::local
