#pragma once

#include "batch/Clock.h"
#include "batch/ReportOutcome.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace vantrel::batch {

// What a job ended with, for the command line's exit status. Stopped: a stop request ended
// it after the logon, whatever its reports did. NothingToRun: it ran with no report selected.
enum class JobOutcome { AllExported, SomeFailed, CouldNotRun, Stopped, NothingToRun };

// Exit statuses of a job, for schedulers. When several apply, the first of could not run,
// some failed, summary not delivered and nothing to run wins.
inline constexpr int kExitOk = 0;                  // every selected report exported
inline constexpr int kExitSomeFailed = 1;          // at least one selected report failed
inline constexpr int kExitCouldNotRun = 2;         // no report application, or the logon failed
inline constexpr int kExitNothingToRun = 3;        // no report in the folder, or none selected
inline constexpr int kExitSummaryNotDelivered = 4; // the exports are fine, the summary is not

// How a whole job went: each selected report's outcome in the order they ran, and the time
// from the first line to the last.
struct JobResult {
    JobOutcome outcome = JobOutcome::CouldNotRun;
    std::vector<ReportOutcome> reports;
    std::chrono::milliseconds elapsed{0};
    LocalDateTime started; // when the job started and ended, by the job's clock
    LocalDateTime finished;
    // Why the job could not run or had nothing to run; empty when it ran its reports.
    std::string error;
    // What the job did that its settings probably did not mean, one sentence each.
    std::vector<std::string> warnings;

    std::size_t count(ReportStatus status) const;
    // "Exported 41 of 43 reports, 2 failed, in 12 min 5 s", or what says there was nothing to
    // run; the front ends show it when the job ran, and the JSON summary always holds it.
    std::string summaryLine() const;
    // The status vantrel-batch exits with, given whether its summary reached its place.
    int exitStatus(bool summaryDelivered = true) const;
};

// Writes the job's times, counts, the status the program exits with, error and warnings and
// each report's outcome as JSON for monitoring; throws std::runtime_error naming the path on
// failure.
void writeSummaryJson(const std::string& path, const JobResult& result, int exitStatus);

// "12 min 5 s", "3 s", "1 h 2 min 0 s".
std::string durationText(std::chrono::milliseconds elapsed);

} // namespace vantrel::batch
