#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace vantrel::reportapp::local {

// The refreshes and exports running in one application's documents, so another thread can
// stop them. A stop holds for good for the documents open at that moment, as for those of
// an ended application; documents opened afterwards work as before.
class RunningQueries {
public:
    struct Entry {
        sqlite3* db; // interrupted on a stop; none for an export
        std::atomic<bool> stopped{false};
    };

    // Registers running work for the life of the returned object, which must end before
    // the connection closes. `openedAt` is interrupts() when the work's document opened.
    class Registration {
    public:
        Registration(RunningQueries& owner, std::uint64_t openedAt, sqlite3* db);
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

    // Stops every registered refresh and export, and all later work of the documents open
    // now; each then fails as stopped. Safe from any thread.
    void interruptAll();
    // How many times interruptAll has run.
    std::uint64_t interrupts();

private:
    std::mutex m_mutex;
    std::vector<std::shared_ptr<Entry>> m_entries;
    std::uint64_t m_interrupts = 0;
};

} // namespace vantrel::reportapp::local
