#pragma once

#include "batch/ReportOutcome.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace vantrel::batch {

// What a job ended with, for the command line's exit status. Stopped: a stop request ended
// it after the logon, whatever its reports did.
enum class JobOutcome { AllExported, SomeFailed, CouldNotRun, Stopped };

// Exit statuses of a job, for schedulers.
inline constexpr int kExitOk = 0;          // every selected report exported
inline constexpr int kExitSomeFailed = 1;  // at least one selected report failed
inline constexpr int kExitCouldNotRun = 2; // no report application, or the logon failed

// How a whole job went: each selected report's outcome in the order they ran, and the time
// from the first line to the last.
struct JobResult {
    JobOutcome outcome = JobOutcome::CouldNotRun;
    std::vector<ReportOutcome> reports;
    std::chrono::milliseconds elapsed{0};

    std::size_t count(ReportStatus status) const;
    // "Exported 41 of 43 reports, 2 failed, in 12 min 5 s"; the front ends show it when the
    // job ran, and the JSON summary always holds it.
    std::string summaryLine() const;
    // The status vantrel-batch exits with.
    int exitStatus() const;
};

// Writes each report's outcome as JSON for monitoring; throws std::runtime_error naming the
// path on failure.
void writeSummaryJson(const std::string& path, const JobResult& result);

// "12 min 5 s", "3 s", "1 h 2 min 0 s".
std::string durationText(std::chrono::milliseconds elapsed);

} // namespace vantrel::batch
