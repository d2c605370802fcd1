#include "reportapp/local/SqliteConnectionPool.h"

#include <algorithm>

namespace vantrel::reportapp::local {
namespace {

// How many idle connections stay open; a job over more databases than this reopens some.
constexpr std::size_t kKeptLimit = 4;

// A connection whose page cache grew past this is closed rather than kept, so the cache of a
// large refresh does not stay while its rows are exported; reopening costs little beside
// such a refresh.
constexpr int kKeptCacheLimit = 1024 * 1024;

std::optional<SqliteConnectionPool::FileStamp> stampOf(const std::string& path) {
    std::error_code error;
    SqliteConnectionPool::FileStamp stamp;
    stamp.written = std::filesystem::last_write_time(path, error);
    if (error)
        return std::nullopt;
    stamp.size = std::filesystem::file_size(path, error);
    if (error)
        return std::nullopt;
    return stamp;
}

// True when the path no longer leads to the file the connection opened.
bool fileMoved(const SqliteConnection& connection) {
    int moved = 1;
    if (sqlite3_file_control(connection.handle(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) !=
        SQLITE_OK)
        return true;
    return moved != 0;
}

// A connection at rest: no transaction open and no statement left.
bool atRest(const SqliteConnection& connection) {
    sqlite3* db = connection.handle();
    return sqlite3_get_autocommit(db) != 0 && sqlite3_next_stmt(db, nullptr) == nullptr;
}

} // namespace

SqliteConnectionPool::Lease::Lease(SqliteConnectionPool& pool, std::string path,
                                   std::optional<FileStamp> stamp,
                                   std::unique_ptr<SqliteConnection> connection,
                                   std::uint64_t generation)
    : m_pool(&pool), m_path(std::move(path)), m_stamp(stamp), m_connection(std::move(connection)),
      m_generation(generation) {}

SqliteConnectionPool::Lease::~Lease() {
    if (m_connection)
        m_pool->giveBack(*this);
}

SqliteConnectionPool::Lease SqliteConnectionPool::lease(const std::string& path) {
    // Looked at before the refresh reads, so a write during it is seen at the next lease.
    const std::optional<FileStamp> stamp = stampOf(path);
    std::unique_ptr<SqliteConnection> kept;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(m_mutex);
        generation = m_generation;
        const auto found = std::find_if(m_kept.begin(), m_kept.end(),
                                        [&](const Kept& entry) { return entry.path == path; });
        if (found != m_kept.end()) {
            if (stamp && found->stamp == *stamp)
                kept = std::move(found->connection);
            m_kept.erase(found);
        }
    }
    if (kept && !fileMoved(*kept))
        return Lease(*this, path, stamp, std::move(kept), generation);
    kept.reset();
    return Lease(*this, path, stamp, std::make_unique<SqliteConnection>(path, SQLITE_OPEN_READONLY),
                 generation);
}

void SqliteConnectionPool::giveBack(Lease& lease) {
    std::unique_ptr<SqliteConnection> connection = std::move(lease.m_connection);
    if (lease.m_discard || !lease.m_stamp || !atRest(*connection))
        return;
    int cache = 0;
    int highest = 0;
    if (sqlite3_db_status(connection->handle(), SQLITE_DBSTATUS_CACHE_USED, &cache, &highest, 0) !=
            SQLITE_OK ||
        cache > kKeptCacheLimit)
        return;
    std::vector<Kept> dropped; // closed outside the lock
    std::lock_guard lock(m_mutex);
    if (lease.m_generation != m_generation)
        return;
    m_kept.insert(m_kept.begin(), Kept{lease.m_path, *lease.m_stamp, std::move(connection)});
    while (m_kept.size() > kKeptLimit) {
        dropped.push_back(std::move(m_kept.back()));
        m_kept.pop_back();
    }
}

void SqliteConnectionPool::closeAll() {
    std::vector<Kept> dropped;
    std::lock_guard lock(m_mutex);
    ++m_generation;
    dropped.swap(m_kept);
}

} // namespace vantrel::reportapp::local
