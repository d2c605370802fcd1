/*
 * Checks how a finished job is reported: the one-line summary, the exit status and the JSON
 * summary. The results are filled in by hand, without running a job, so each text and number
 * follows from the fields set just above it. The JSON is written to a temporary folder and
 * compared as a whole, so key order and spacing count as part of the format.
 */
#include "batch/JobResult.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vantrel::batch {
namespace {

using namespace std::chrono_literals;

// Builds one report's outcome; a report that did not run has had no attempt, any other status
// counts as one.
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
    // Whole seconds are shown, so 3400 ms reads "3 s". A single report drops the plural, and the
    // count of reports not run is left out while it is zero.
    result.elapsed = 3'400ms;
    EXPECT_EQ(result.summaryLine(), "Exported 1 of 1 report, 0 failed, in 3 s");
    result.reports.push_back(outcome("/b.rep", ReportStatus::Failed, "Disk full"));
    result.reports.push_back(outcome("/c.rep", ReportStatus::NotRun));
    // 725 s is 12 minutes (720 s) and 5 s; further down, 3723 s is 3600 + 120 + 3.
    result.elapsed = 725'000ms;
    result.outcome = JobOutcome::SomeFailed;
    EXPECT_EQ(result.summaryLine(), "Exported 1 of 3 reports, 1 failed, 1 not run, in 12 min 5 s");
    EXPECT_EQ(result.exitStatus(), 1);
    result.outcome = JobOutcome::CouldNotRun;
    EXPECT_EQ(result.exitStatus(), 2);
    EXPECT_EQ(durationText(3'723'000ms), "1 h 2 min 3 s");
}

// A summary that was not delivered outranks only nothing to run and success.
TEST(JobResultTest, TheExitStatusTakesTheFirstThatApplies) {
    struct Case {
        JobOutcome outcome;
        int delivered, notDelivered;
    };
    // An undelivered summary turns 0 and 3 into 4, but 1 and 2 stay, so a failed, stopped or
    // impossible job keeps its own status.
    const Case cases[] = {
        {JobOutcome::AllExported, 0, 4}, {JobOutcome::NothingToRun, 3, 4},
        {JobOutcome::SomeFailed, 1, 1},  {JobOutcome::Stopped, 1, 1},
        {JobOutcome::CouldNotRun, 2, 2},
    };
    for (const Case& c : cases) {
        JobResult result;
        result.outcome = c.outcome;
        EXPECT_EQ(result.exitStatus(true), c.delivered) << static_cast<int>(c.outcome);
        EXPECT_EQ(result.exitStatus(false), c.notDelivered) << static_cast<int>(c.outcome);
    }
}

TEST(JobResultTest, WritesEachOutcomeAsJsonWithItsTextEscaped) {
    JobResult summary;
    summary.outcome = JobOutcome::Stopped;
    summary.elapsed = 2000ms;
    // The path is C:\r\"Q".rep. In the JSON its backslashes are doubled and its quotes get a
    // backslash in front, and the line break in the error becomes \n.
    ReportOutcome failed = outcome("C:\\r\\\"Q\".rep", ReportStatus::Failed, "line\nbreak");
    failed.output = "/out/Q.xls";
    failed.attempts = 2;
    failed.duration = 1500ms;
    summary.reports.push_back(failed);
    summary.reports.push_back(outcome("/b.rep", ReportStatus::NotRun));
    summary.started = {2007, 9, 6, 3, 16, 20};
    summary.finished = {2007, 9, 6, 3, 16, 22};
    summary.warnings = {"one", "two \"quoted\""};
    const auto folder = support::makeUniqueFolder("vantrel-summary");
    const auto path = folder / "summary.json";

    // The status is the one the program exits with, here a stop by SIGTERM's.
    writeSummaryJson(path.string(), summary, 143);

    std::stringstream text;
    {
        // The inner block closes the stream before the folder is removed, as Windows does not
        // delete a file that is open.
        std::ifstream in(path);
        text << in.rdbuf();
    }
    EXPECT_EQ(text.str(),
              "{\n  \"summary\": \"Exported 0 of 2 reports, 1 failed, 1 not run, in 2 s\",\n"
              "  \"started\": \"2007-09-06T03:16:20\",\n  \"finished\": \"2007-09-06T03:16:22\",\n"
              "  \"duration_ms\": 2000,\n  \"selected\": 2,\n  \"exported\": 0,\n"
              "  \"failed\": 1,\n  \"not_run\": 1,\n  \"exit_status\": 143,\n  \"error\": \"\",\n"
              "  \"warnings\": [\"one\", \"two \\\"quoted\\\"\"],\n  \"reports\": [\n"
              "    {\"path\": \"C:\\\\r\\\\\\\"Q\\\".rep\", \"output\": "
              "\"/out/Q.xls\", \"status\": \"failed\", \"attempts\": 2, "
              "\"duration_ms\": 1500, \"error\": \"line\\nbreak\"},\n"
              "    {\"path\": \"/b.rep\", \"output\": \"\", \"status\": \"not run\", "
              "\"attempts\": 0, \"duration_ms\": 0, \"error\": \"\"}\n  ]\n}\n");
    std::filesystem::remove_all(folder);
    // A summary that cannot be written throws, so the caller learns of it.
    EXPECT_THROW(writeSummaryJson("/nonexistent-folder/x.json", summary, 1), std::runtime_error);
}

} // namespace
} // namespace vantrel::batch
