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

// The rows small-report benchmarks query: 10 for each of `reports` reports and a few more.
inline std::string smallRowsScript(int reports) {
    return "CREATE TABLE rows(id INTEGER PRIMARY KEY, item TEXT, region TEXT, day TEXT,"
           " units INTEGER, amount REAL);"
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           std::to_string(10 * reports + 10) +
           ") INSERT INTO rows SELECT i, 'Item ' || (i % 997), 'North',"
           " date('2024-01-01', '+' || (i % 730) || ' days'), i % 100, round(i * 1.37, 2)"
           " FROM n;";
}

// The report file of the i-th small report, 10 rows of the database at `database`.
inline std::string smallReportText(int i, const std::string& database) {
    return "database = '" + database +
           "'\nquery = 'SELECT id, item, region, day, units, amount FROM rows WHERE id > " +
           std::to_string(10 * i) + " ORDER BY id LIMIT 10'\n";
}

} // namespace vantrel::bench
