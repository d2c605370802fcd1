#include "EngineFixture.h"

#include "reportapp/TemporaryOutputName.h"
#include "reportapp/local/AtomicFile.h"
#include "reportapp/local/ResultTable.h"
#include "reportapp/local/RtfExporter.h"
#include "reportapp/local/TxtExporter.h"
#include "reportapp/local/XlsExporter.h"

#include <gmock/gmock.h>

#include <unistd.h>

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
    const std::filesystem::path temporary(file.temporaryPath());
    EXPECT_EQ(temporary.parent_path(), m_folder / "out");
    // A name of this process that a later job can recognise, and one of its own.
    EXPECT_EQ(reportapp::temporaryOutputProcess(temporary.filename().string()),
              static_cast<std::uint64_t>(getpid()));
    EXPECT_NE(AtomicFile(at("out/Sales.txt")).temporaryPath(), file.temporaryPath());
    std::ofstream(file.temporaryPath()) << "new";
    file.commit();
    EXPECT_EQ(read("out/Sales.txt"), "new");
    EXPECT_THAT(filesIn("out"), ElementsAre("Sales.txt"));
}

TEST_F(AtomicFileTest, APathThatIsNoFullPathOfPlainCharactersIsRefusedBeforeAnythingIsWritten) {
    std::filesystem::create_directories(at("out"));
    struct Case {
        std::string target;
        std::string message;
    };
    const Case cases[] = {
        {"", "Cannot write \"\": no output path was given"},
        {"Sales.txt", "Cannot write \"Sales.txt\": the path is relative, and an output needs a "
                      "full path"},
        {at("out/Sa\nles\x7F.txt"), "Cannot write \"" + at("out/Sa\\x0Ales\\x7F.txt") +
                                        "\": the path holds a control character"},
    };
    for (const Case& c : cases) {
        try {
            AtomicFile file(c.target);
            ADD_FAILURE() << "no error for " << c.target;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
    EXPECT_THAT(filesIn("out"), ::testing::IsEmpty());
}

// An export writes into the temporary file as the file was created, without opening it again:
// the file moved away after it was taken gets the whole output and its old name gets nothing.
TEST_F(AtomicFileTest, AnExporterWritesTheOpenTemporaryFileAsItWouldWriteByPath) {
    reportapp::local::SqliteConnection db(":memory:", SQLITE_OPEN_READWRITE);
    reportapp::local::SqliteStatement query(
        db, "SELECT 'North' AS region, 10 AS units UNION ALL SELECT 'Zürich', 2.5");
    reportapp::local::ResultTable rows({"region", "units"});
    rows.append(query, {});
    const reportapp::local::ExportContent content{"Sales", "Sales", {}, rows};
    reportapp::local::TxtExporter txt;
    reportapp::local::XlsExporter xls;
    reportapp::local::RtfExporter rtf;
    reportapp::local::DocumentExporter* const exporters[] = {&txt, &xls, &rtf};
    for (reportapp::local::DocumentExporter* exporter : exporters) {
        std::filesystem::remove_all(at("out"));
        std::filesystem::create_directories(at("out"));
        exporter->write(content, at("out/byPath"));
        AtomicFile file(at("out/opened"));
        reportapp::local::FileHandle opened = file.takeFile();
        std::filesystem::rename(file.temporaryPath(), at("out/moved"));
        exporter->writeOpened(content, std::move(opened), file.temporaryPath());
        EXPECT_FALSE(read("out/moved").empty());
        EXPECT_TRUE(read("out/moved") == read("out/byPath"));
        EXPECT_THAT(filesIn("out"), ElementsAre("byPath", "moved"));
    }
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
        for (const bool opened : {false, true}) {
            try {
                if (opened)
                    exporter->writeOpened(
                        content, reportapp::local::FileHandle(std::fopen("/dev/full", "wb")),
                        "/dev/full");
                else
                    exporter->write(content, "/dev/full");
                ADD_FAILURE() << "no error";
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "Cannot write \"/dev/full\": No space left on device");
            }
        }
    }
}

} // namespace
} // namespace vantrel::testing
