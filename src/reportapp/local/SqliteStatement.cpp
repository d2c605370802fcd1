/*
 * Prepares, steps and resets one statement, turning SQLite's error codes into exceptions that
 * carry the connection's message.
 */
#include "reportapp/local/SqliteStatement.h"

#include <stdexcept>

namespace vantrel::reportapp::local {

SqliteStatement::SqliteStatement(const SqliteConnection& connection, const std::string& sql,
                                 std::string* tail)
    : m_db(connection.handle()) {
    sqlite3_stmt* statement = nullptr;
    const char* rest = nullptr;
    // The length includes the terminating zero, which spares SQLite a copy of the text.
    const int rc =
        sqlite3_prepare_v2(m_db, sql.c_str(), static_cast<int>(sql.size()) + 1, &statement, &rest);
    m_statement.reset(statement);
    if (rc != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(m_db));
    if (tail)
        *tail = rest ? std::string(rest) : std::string();
}

bool SqliteStatement::step() {
    const int rc = sqlite3_step(m_statement.get());
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw std::runtime_error(sqlite3_errmsg(m_db));
}

void SqliteStatement::reset() {
    // The result is ignored because it repeats the last step's error, which step() has already
    // thrown.
    sqlite3_reset(m_statement.get());
}

} // namespace vantrel::reportapp::local
