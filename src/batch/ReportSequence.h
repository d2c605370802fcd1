#pragma once

#include "batch/JobObserver.h"
#include "batch/ReportOutcome.h"
#include "log/ActivityLog.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vantrel::batch {

// Writes the reports that workers finish in any order to the log and the observer in the
// folder's order: a report waits here until every report before it has been written.
class ReportSequence {
public:
    // For a job of count reports run by this many workers.
    ReportSequence(log::ActivityLog& log, JobObserver& observer, std::size_t count,
                   std::size_t workers);

    // The report at this place, run by this worker, has ended with these lines; ran is false
    // for a report that never started, which the observer hears of only as done. The
    // worker's reports written since its last call are freed here, on the thread that made
    // them, which keeps the allocator's locks of the threads apart.
    void done(std::size_t place, std::size_t worker, std::vector<std::string> lines,
              ReportOutcome outcome, bool ran);

private:
    struct Finished {
        std::vector<std::string> lines;
        ReportOutcome outcome;
        bool ran = false;
    };

    void write(const Finished& finished);

    log::ActivityLog& m_log;
    JobObserver& m_observer;
    std::mutex m_mutex;
    std::atomic<std::size_t> m_next{0}; // the first place not written; raised under the lock
    bool m_writing = false;
    // Each place is filled under the lock, then read by the writer, then freed by its worker.
    std::vector<std::unique_ptr<Finished>> m_places;
    std::vector<std::vector<std::size_t>> m_unfreed; // per worker, touched by it alone
};

} // namespace vantrel::batch
