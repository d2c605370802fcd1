#include "batch/JobResult.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vantrel::batch {
namespace {

using namespace std::chrono_literals;

ReportOutcome outcome(const char* path, ReportStatus status, const char* error = "") {
    ReportOutcome o;
    o.path = path;
    o.status = status;
    o.attempts = status == ReportStatus::NotRun ? 0 : 1;
    o.error = error;
    return o;
}

TEST(JobResultTest, OneLineSaysHowTheNightWentAndTheStatusTellsTheScheduler) {
    JobResult result;
    result.outcome = JobOutcome::AllExported;
    EXPECT_EQ(result.summaryLine(), "Exported 0 of 0 reports, 0 failed, in 0 s");
    EXPECT_EQ(result.exitStatus(), 0);
    result.reports.push_back(outcome("/a.rep", ReportStatus::Exported));
    result.elapsed = 3'400ms;
    EXPECT_EQ(result.summaryLine(), "Exported 1 of 1 report, 0 failed, in 3 s");
    result.reports.push_back(outcome("/b.rep", ReportStatus::Failed, "Disk full"));
    result.reports.push_back(outcome("/c.rep", ReportStatus::NotRun));
    result.elapsed = 725'000ms;
    result.outcome = JobOutcome::SomeFailed;
    EXPECT_EQ(result.summaryLine(), "Exported 1 of 3 reports, 1 failed, 1 not run, in 12 min 5 s");
    EXPECT_EQ(result.exitStatus(), 1);
    result.outcome = JobOutcome::CouldNotRun;
    EXPECT_EQ(result.exitStatus(), 2);
    EXPECT_EQ(durationText(3'723'000ms), "1 h 2 min 3 s");
}

TEST(JobResultTest, WritesEachOutcomeAsJsonWithItsTextEscaped) {
    JobResult summary;
    summary.outcome = JobOutcome::SomeFailed;
    summary.elapsed = 2000ms;
    ReportOutcome failed = outcome("C:\\r\\\"Q\".rep", ReportStatus::Failed, "line\nbreak");
    failed.output = "/out/Q.xls";
    failed.attempts = 2;
    failed.duration = 1500ms;
    summary.reports.push_back(failed);
    const auto path = std::filesystem::temp_directory_path() / "vantrel-summary-test.json";

    writeSummaryJson(path.string(), summary);

    std::stringstream text;
    {
        std::ifstream in(path);
        text << in.rdbuf();
    }
    EXPECT_EQ(text.str(), "{\n  \"summary\": \"Exported 0 of 1 report, 1 failed, in 2 s\",\n"
                          "  \"duration_ms\": 2000,\n  \"reports\": [\n"
                          "    {\"path\": \"C:\\\\r\\\\\\\"Q\\\".rep\", \"output\": "
                          "\"/out/Q.xls\", \"status\": \"failed\", \"attempts\": 2, "
                          "\"duration_ms\": 1500, \"error\": \"line\\nbreak\"}\n  ]\n}\n");
    std::filesystem::remove(path);
    EXPECT_THROW(writeSummaryJson("/nonexistent-folder/x.json", summary), std::runtime_error);
}

} // namespace
} // namespace vantrel::batch
