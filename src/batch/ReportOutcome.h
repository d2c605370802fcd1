#pragma once

#include <chrono>
#include <string>

namespace vantrel::batch {

enum class ReportStatus { Exported, Failed, NotRun };

// How one selected report ended, for the run summary.
struct ReportOutcome {
    std::string path;
    std::string output; // the output path, empty when none was built
    ReportStatus status = ReportStatus::NotRun;
    int attempts = 0;
    std::chrono::milliseconds duration{0};
    std::string error;      // the last failure's description, empty when exported
    std::string burstValue; // the burst prompt's value of this run; empty: no burst run
};

} // namespace vantrel::batch
