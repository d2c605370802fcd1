#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>

namespace vantrel::reportapp::local {

// One open SQLite connection, closed when the object goes.
class SqliteConnection {
public:
    // Opens the file with the given SQLITE_OPEN_* flags; throws std::runtime_error with
    // SQLite's message when it cannot.
    SqliteConnection(const std::string& path, int flags);

    sqlite3* handle() const { return m_db.get(); }
    std::string lastError() const;
    // Runs statements that return no rows; throws std::runtime_error with SQLite's message.
    void execute(const char* sql);

private:
    struct Close {
        void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
    };
    std::unique_ptr<sqlite3, Close> m_db;
};

} // namespace vantrel::reportapp::local
