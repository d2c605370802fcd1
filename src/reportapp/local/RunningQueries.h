#pragma once

#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace vantrel::reportapp::local {

// The refreshes running in one application's documents, so another thread can stop them.
// An interrupt holds from then on: a refresh that registers later is stopped from its start.
class RunningQueries {
public:
    struct Entry {
        sqlite3* db;
        std::atomic<bool> stopped{false};
    };

    // Registers a running query for the life of the returned object, which must end before
    // the connection closes. The query checks the stop while it works, as SQLite forgets an
    // interrupt that comes before its statement has started.
    class Registration {
    public:
        Registration(RunningQueries& owner, sqlite3* db);
        ~Registration();
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;

        bool stopped() const { return m_entry->stopped.load(std::memory_order_relaxed); }

    private:
        RunningQueries& m_owner;
        std::shared_ptr<Entry> m_entry;
    };

    // Interrupts every registered query; each then fails as stopped.
    void interruptAll();

private:
    std::mutex m_mutex;
    std::vector<std::shared_ptr<Entry>> m_entries;
    bool m_interrupted = false;
};

} // namespace vantrel::reportapp::local
