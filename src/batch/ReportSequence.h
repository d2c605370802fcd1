#pragma once

#include "batch/JobObserver.h"
#include "batch/ReportOutcome.h"
#include "log/ActivityLog.h"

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
    // For a job of count reports.
    ReportSequence(log::ActivityLog& log, JobObserver& observer, std::size_t count);

    // The report at this place has ended with these lines; ran is false for a report that
    // never started, which the observer hears of only as done.
    void done(std::size_t place, std::vector<std::string> lines, ReportOutcome outcome, bool ran);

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
    std::size_t m_next = 0; // the first place not written
    bool m_writing = false;
    std::vector<std::unique_ptr<Finished>> m_places; // each filled once, freed once written
};

} // namespace vantrel::batch
