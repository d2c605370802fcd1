#pragma once

#include <sqlite3.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace vantrel::reportapp::local {

// The refreshes and exports running in one application's documents, so another thread can
// stop them. Stopping is for good: what registers afterwards is stopped from its start, as
// work sent to an ended application would fail.
class RunningQueries {
public:
    struct Entry {
        sqlite3* db; // interrupted on a stop; none for an export
        std::atomic<bool> stopped{false};
    };

    // Registers running work for the life of the returned object, which must end before
    // the connection closes.
    class Registration {
    public:
        Registration(RunningQueries& owner, sqlite3* db);
        ~Registration();
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;

        bool stopped() const { return m_entry->stopped.load(std::memory_order_relaxed); }
        // Runs commit, the step that puts the work's result in place, unless the work was
        // stopped, and under the lock a stop takes: work ends either stopped or committed,
        // never both. False when it was stopped; what commit throws passes on.
        bool commitUnlessStopped(const std::function<void()>& commit);

    private:
        RunningQueries& m_owner;
        std::shared_ptr<Entry> m_entry;
    };

    // Stops every registered refresh and export, and every one registered later; each then
    // fails as stopped. Safe from any thread.
    void interruptAll();

private:
    std::mutex m_mutex;
    std::vector<std::shared_ptr<Entry>> m_entries;
    bool m_stopped = false;
};

} // namespace vantrel::reportapp::local
