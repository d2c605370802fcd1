/*
 * Runs the example reports with the example profile, so the examples break visibly when the engine
 * changes. One test opens, refreshes and exports each report; the other sets a prompt and counts
 * the lines it selects. Outputs go to the fixture's folder, so the examples themselves are not
 * written to.
 */
#include "EngineFixture.h"

#include "reportapp/local/LocalApplicationFactory.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>

namespace vantrel::testing {
namespace {

using ::testing::StartsWith;

// The macro is set by the build and names the examples folder.
const std::filesystem::path kExamples = VANTREL_EXAMPLES_DIR;

class ExamplesTest : public EngineFixture {};

TEST_F(ExamplesTest, EveryExampleReportRefreshesAndExports) {
    std::vector<std::filesystem::path> reports;
    for (const auto& entry : std::filesystem::directory_iterator(kExamples / "reports"))
        if (entry.path().extension() == ".rep")
            reports.push_back(entry.path());
    std::sort(reports.begin(), reports.end());
    // Without a minimum, an empty folder would let the loop below pass without testing anything.
    ASSERT_GE(reports.size(), 4u);

    auto app = reportapp::local::LocalApplicationFactory((kExamples / "profile").string()).create();
    app->logOn("demo", "", "DemoCMS", "secWinAD", true, false);
    for (const auto& report : reports) {
        auto document = app->applicationDocuments()->openDocument(report.string());
        document->refreshDocument();
        std::string path = at(document->documentName() + ".txt");
        document->exportAsText(path);
        const std::string text = read(document->documentName() + ".txt");
        // More than two line ends mean the header and at least two further lines.
        EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 2) << report << "\n" << text;
        std::string rtf = at(document->documentName() + ".rtf");
        document->exportAsRtf(rtf);
    }
}

TEST_F(ExamplesTest, TheRegionPromptSelectsOneRegionsMonths) {
    auto app = reportapp::local::LocalApplicationFactory((kExamples / "profile").string()).create();
    auto document = app->applicationDocuments()->openDocument(
        (kExamples / "reports" / "Regional Sales.rep").string());
    std::string path = at("Regional Sales.txt");
    // 25 lines are the header and 24 rows. The second value would make the condition true for
    // every row if it were pasted into the SQL; bound as text it matches no region, and the header
    // is the one line left.
    for (const auto& [region, lines] :
         {std::pair<std::string, long>{"Südwest", 25}, {"North' OR '1'='1", 1}}) {
        document->variables()->add("Enter region:")->setValue(region);
        document->refreshDocument();
        document->exportAsText(path);
        const std::string text = read("Regional Sales.txt");
        EXPECT_THAT(text, StartsWith("Month\tUnits\tRevenue\r\n"));
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), lines) << region;
    }
}

} // namespace
} // namespace vantrel::testing
