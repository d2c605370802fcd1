#pragma once

#include "reportapp/local/SqliteConnection.h"

#include <string>

namespace vantrel::bench {

// Creates a benchmark's SQLite database by running the SQL script. It goes through the
// engine's own connection so that SQLite starts with the engine's settings, as in the program;
// a connection opened before them would leave SQLite counting every allocation under a lock.
inline void buildDatabase(const std::string& path, const std::string& sql) {
    reportapp::local::SqliteConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)
        .execute(sql.c_str());
}

} // namespace vantrel::bench
