#pragma once

#include "reportapp/local/SqliteConnection.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::reportapp::local {

// Read-only connections to report databases, kept open between the refreshes of one
// application, so a job of many reports on one database opens it and reads its schema once.
// A connection serves one refresh at a time, on whichever thread; one whose file was
// replaced or written since its last refresh is closed instead of reused.
class SqliteConnectionPool {
public:
    // When a database file was last written, as far as the pool can tell.
    struct FileStamp {
        std::filesystem::file_time_type written;
        std::uintmax_t size = 0;
        bool operator==(const FileStamp&) const = default;
    };

    // One connection lent to a refresh, given back when the lease ends. The pool must
    // outlive it.
    class Lease {
    public:
        Lease(Lease&& other) noexcept = default;
        Lease& operator=(Lease&&) = delete;
        ~Lease();

        SqliteConnection& connection() { return *m_connection; }
        // Closes the connection when the lease ends instead of keeping it, as for one whose
        // settings its user changed.
        void discard() { m_discard = true; }

    private:
        friend class SqliteConnectionPool;
        Lease(SqliteConnectionPool& pool, std::string path, std::optional<FileStamp> stamp,
              std::unique_ptr<SqliteConnection> connection, std::uint64_t generation);

        SqliteConnectionPool* m_pool;
        std::string m_path;
        std::optional<FileStamp> m_stamp; // none when the file could not be looked at
        std::unique_ptr<SqliteConnection> m_connection;
        std::uint64_t m_generation;
        bool m_discard = false;
    };

    // A connection to the database at path, opened read-only unless one is kept for it;
    // throws std::runtime_error with SQLite's message when it cannot be opened.
    Lease lease(const std::string& path);

    // Closes the connections kept now; those lent out close when their lease ends.
    // Safe from any thread.
    void closeAll();

private:
    struct Kept {
        std::string path;
        FileStamp stamp;
        std::unique_ptr<SqliteConnection> connection;
    };

    void giveBack(Lease& lease);

    std::mutex m_mutex;
    std::vector<Kept> m_kept; // the most recently used first
    std::uint64_t m_generation = 0;
};

} // namespace vantrel::reportapp::local
