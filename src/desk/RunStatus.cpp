/*
 * Builds the end-of-job status in one pass over the report outcomes, filling the short text and
 * the full tool tip side by side.
 */
#include "desk/RunStatus.h"

#include <filesystem>

namespace vantrel::desk {
namespace {

std::string fileName(const std::string& path) {
    // Going through u8string makes the bytes count as UTF-8 on every platform, not as the system
    // code page.
    const std::u8string name =
        std::filesystem::path(std::u8string(path.begin(), path.end())).filename().u8string();
    return std::string(name.begin(), name.end());
}

} // namespace

RunStatus RunStatus::of(const batch::JobResult& result) {
    RunStatus status{result.summaryLine(), {}};
    std::size_t failed = 0;
    for (const batch::ReportOutcome& report : result.reports) {
        if (report.status != batch::ReportStatus::Failed)
            continue;
        if (failed < kNamed)
            status.text += (failed == 0 ? "; failed: " : ", ") + fileName(report.path);
        status.toolTip += (failed == 0 ? "" : "\n") + report.path + ": " + report.error;
        ++failed;
    }
    // With five failures, three are named and the text ends in " and 2 more".
    if (failed > kNamed)
        status.text += " and " + std::to_string(failed - kNamed) + " more";
    return status;
}

} // namespace vantrel::desk
