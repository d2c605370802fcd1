#pragma once

#include "reportapp/local/SqliteConnection.h"

#include <memory>
#include <string>

namespace vantrel::reportapp::local {

// One prepared statement of a connection, finalized when the object goes.
class SqliteStatement {
public:
    // Prepares the first statement of sql; `tail` (when given) receives what follows it.
    // Throws std::runtime_error with SQLite's message; an empty statement leaves the object
    // empty (see empty()).
    SqliteStatement(const SqliteConnection& connection, const std::string& sql,
                    std::string* tail = nullptr);

    sqlite3_stmt* handle() const { return m_statement.get(); }
    bool empty() const { return !m_statement; }
    // Steps once: true for a row, false when done; throws std::runtime_error otherwise.
    bool step();
    void reset();

private:
    struct Finalize {
        void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
    };
    sqlite3* m_db;
    std::unique_ptr<sqlite3_stmt, Finalize> m_statement;
};

} // namespace vantrel::reportapp::local
