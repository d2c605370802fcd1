/*
 * Checks how a run's outcomes, handed over one by one through reportDone, are rendered as a single
 * line of text and as a JSON file. The caller passes the elapsed time when it asks for either
 * form, so the expected strings can be exact.
 */
#include "batch/RunSummary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vantrel::batch {
namespace {

using namespace std::chrono_literals;

// Keeps attempts in step with the status: 0 for a report that did not run, otherwise 1.
ReportOutcome outcome(const char* path, ReportStatus status, const char* error = "") {
    ReportOutcome o;
    o.path = path;
    o.status = status;
    o.attempts = status == ReportStatus::NotRun ? 0 : 1;
    o.error = error;
    return o;
}

TEST(RunSummaryTest, OneLineSaysHowTheNightWent) {
    RunSummary summary;
    EXPECT_EQ(summary.summaryLine(0ms), "Exported 0 of 0 reports, 0 failed, in 0 s");
    summary.reportDone(outcome("/a.rep", ReportStatus::Exported));
    EXPECT_EQ(summary.summaryLine(3'400ms), "Exported 1 of 1 report, 0 failed, in 3 s");
    summary.reportDone(outcome("/b.rep", ReportStatus::Failed, "Disk full"));
    summary.reportDone(outcome("/c.rep", ReportStatus::NotRun));
    // 725 s is 12 × 60 + 5. The "not run" part shows up here because one report was skipped; the
    // lines above, with none skipped, leave it out.
    EXPECT_EQ(summary.summaryLine(725'000ms),
              "Exported 1 of 3 reports, 1 failed, 1 not run, in 12 min 5 s");
    EXPECT_EQ(durationText(3'723'000ms), "1 h 2 min 3 s");
}

TEST(RunSummaryTest, WritesEachOutcomeAsJsonWithItsTextEscaped) {
    RunSummary summary;
    ReportOutcome failed = outcome("C:\\r\\\"Q\".rep", ReportStatus::Failed, "line\nbreak");
    failed.output = "/out/Q.xls";
    failed.attempts = 2;
    failed.duration = 1500ms;
    summary.reportDone(failed);
    const auto path = std::filesystem::temp_directory_path() / "vantrel-summary-test.json";

    summary.writeJson(path.string(), 2000ms);

    // The inner block closes the file before it is removed, since Windows refuses to delete an
    // open one.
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
    EXPECT_THROW(summary.writeJson("/nonexistent-folder/x.json", 0ms), std::runtime_error);
}

} // namespace
} // namespace vantrel::batch
