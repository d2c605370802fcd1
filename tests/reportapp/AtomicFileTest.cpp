#include "EngineFixture.h"

#include "reportapp/local/AtomicFile.h"
#include "reportapp/local/ResultTable.h"
#include "reportapp/local/RtfExporter.h"
#include "reportapp/local/TxtExporter.h"

#include <gmock/gmock.h>

#include <fstream>

namespace vantrel::testing {
namespace {

using reportapp::local::AtomicFile;
using ::testing::ElementsAre;

class AtomicFileTest : public EngineFixture {};

TEST_F(AtomicFileTest, AnUncommittedFileLeavesTheTargetAndNoTemporaryFile) {
    write("out/Sales.txt", "old");
    {
        AtomicFile file(at("out/Sales.txt"));
        std::ofstream(file.temporaryPath()) << "half written";
        EXPECT_THAT(filesIn("out").size(), 2u);
    }
    EXPECT_EQ(read("out/Sales.txt"), "old");
    EXPECT_THAT(filesIn("out"), ElementsAre("Sales.txt"));
}

TEST_F(AtomicFileTest, CommitReplacesTheTarget) {
    write("out/Sales.txt", "old");
    AtomicFile file(at("out/Sales.txt"));
    EXPECT_EQ(std::filesystem::path(file.temporaryPath()).parent_path(), m_folder / "out");
    std::ofstream(file.temporaryPath()) << "new";
    file.commit();
    EXPECT_EQ(read("out/Sales.txt"), "new");
    EXPECT_THAT(filesIn("out"), ElementsAre("Sales.txt"));
}

TEST(OutputFile, AWriteErrorFoundOnlyAtCloseStillFailsTheExport) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    reportapp::local::ResultTable rows({"region"});
    const reportapp::local::ExportContent content{"Sales", "Sales", {}, rows};
    reportapp::local::TxtExporter txt;
    reportapp::local::RtfExporter rtf;
    reportapp::local::DocumentExporter* const exporters[] = {&txt, &rtf};
    for (reportapp::local::DocumentExporter* exporter : exporters) {
        try {
            exporter->write(content, "/dev/full");
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Cannot write \"/dev/full\": No space left on device");
        }
    }
}

} // namespace
} // namespace vantrel::testing
