#include "reportapp/local/SqliteConnection.h"

#include <stdexcept>

namespace vantrel::reportapp::local {
namespace {

// SQLite counts every allocation under one process-wide lock unless told not to, which
// makes refreshes on several threads wait for each other; nothing here reads the counts.
void configureOnce() {
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); // refused once SQLite runs: no harm
        sqlite3_initialize();
        return true;
    }();
    (void)configured;
}

} // namespace

SqliteConnection::SqliteConnection(const std::string& path, int flags) {
    configureOnce();
    sqlite3* db = nullptr;
    // Each connection serves one thread (sqlite3_interrupt needs no lock), so SQLite's own
    // locking would only cost time.
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    m_db.reset(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(db, 1);
}

std::string SqliteConnection::lastError() const {
    return sqlite3_errmsg(m_db.get());
}

void SqliteConnection::execute(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(m_db.get(), sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : lastError();
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}

} // namespace vantrel::reportapp::local
