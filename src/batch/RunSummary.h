#pragma once

#include "batch/JobObserver.h"
#include "batch/ReportOutcome.h"

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace vantrel::batch {

// Collects how each report of a job ended, for the one-line summary a person reads and
// the per-report file a monitor reads. Passes every call on to the next observer.
class RunSummary : public JobObserver {
public:
    explicit RunSummary(JobObserver* next = nullptr) : m_next(next) {}

    void jobStarted(std::size_t selectedCount) override;
    void reportFinished(const std::string& path, bool exported) override;
    void reportDone(const ReportOutcome& outcome) override;
    bool stopRequested() override;

    std::vector<ReportOutcome> outcomes() const;

    // "Exported 41 of 43 reports, 2 failed, in 12 min 5 s".
    std::string summaryLine(std::chrono::milliseconds elapsed) const;

    // Writes the outcomes as JSON; throws std::runtime_error naming the path on failure.
    void writeJson(const std::string& path, std::chrono::milliseconds elapsed) const;

private:
    JobObserver* m_next; // not owned; may be null
    mutable std::mutex m_mutex;
    std::vector<ReportOutcome> m_outcomes;
};

// "12 min 5 s", "3 s", "1 h 2 min 0 s".
std::string durationText(std::chrono::milliseconds elapsed);

} // namespace vantrel::batch
