#pragma once

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace vantrel::bench {

// Creates a benchmark's SQLite database by running the SQL script.
inline void buildDatabase(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    sqlite3_free(message);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error("cannot build " + path);
}

} // namespace vantrel::bench
