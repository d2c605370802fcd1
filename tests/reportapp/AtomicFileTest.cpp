/*
 * Tests the way an output file comes into being: content goes to a temporary file first, and a
 * commit puts it in the target's place. The tests run AtomicFile in both of its naming modes, look
 * at what lies in the output folder at each stage, and then hand its open file to the exporters. A
 * last test goes round AtomicFile and writes to a device without space, to see that an error at
 * the close is still reported.
 */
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

// The tests that loop over this table expect the same visible result from both modes.
constexpr AtomicFile::Naming kNamings[] = {AtomicFile::Naming::UnnamedWhereOffered,
                                           AtomicFile::Naming::TemporaryName};

std::string namingText(AtomicFile::Naming naming) {
    return naming == AtomicFile::Naming::TemporaryName ? "temporary name" : "unnamed";
}

// Unnamed or under a temporary name, a file that is not committed leaves the target as it
// was and nothing beside it; a committed one replaces the target or takes a free name; a
// folder in the target's place fails the commit and leaves nothing either.
TEST_F(AtomicFileTest, AFileEndsCommittedInPlaceOrGoneAndTheTargetKeptByteForByte) {
    for (const AtomicFile::Naming naming : kNamings) {
        SCOPED_TRACE(namingText(naming));
        // The second mode must not find the files and the folder that the first one left.
        std::filesystem::remove_all(at("out"));
        write("out/Sales.txt", "old");
        {
            // The block ends without a commit, so it is the destructor that has to clear away the
            // half-written content.
            AtomicFile file(at("out/Sales.txt"), naming);
            // The stream is a temporary object and closes at the end of this statement, so the
            // content has left its buffer before anything is committed.
            std::ofstream(file.temporaryPath()) << "half written";
        }
        EXPECT_EQ(read("out/Sales.txt"), "old");
        EXPECT_THAT(filesIn("out"), ElementsAre("Sales.txt"));

        // Sales.txt exists and is replaced; New.txt is a free name. Both go through the same
        // commit.
        for (const char* name : {"Sales.txt", "New.txt"}) {
            AtomicFile file(at(std::string("out/") + name), naming);
            std::ofstream(file.temporaryPath()) << "new " << name;
            file.commit();
            // Read while the AtomicFile still lives: the commit itself puts the file in place, not
            // the destructor.
            EXPECT_EQ(read(std::string("out/") + name), std::string("new ") + name);
        }
        EXPECT_THAT(filesIn("out"), ElementsAre("New.txt", "Sales.txt"));

        std::filesystem::create_directories(at("out/Folder.txt"));
        try {
            // The constructor stands inside the try as well, so the test accepts the refusal from
            // either step as long as the message is this one.
            AtomicFile file(at("out/Folder.txt"), naming);
            std::ofstream(file.temporaryPath()) << "new";
            file.commit();
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(),
                      "Cannot write \"" + at("out/Folder.txt") + "\": it is a folder");
        }
        EXPECT_THAT(filesIn("out"), ElementsAre("Folder.txt", "New.txt", "Sales.txt"));
    }
}

// A temporary name is one of this process that a later job can recognise, and one of its own.
TEST_F(AtomicFileTest, ATemporaryNameLiesBesideTheTargetAndNamesItsProcess) {
    std::filesystem::create_directories(at("out"));
    AtomicFile file(at("out/Sales.txt"), AtomicFile::Naming::TemporaryName);
    const std::filesystem::path temporary(file.temporaryPath());
    // The temporary file shares the target's folder, so both are on one file system and a rename
    // can move it into place in a single step.
    EXPECT_EQ(temporary.parent_path(), m_folder / "out");
    // The name can be read back: parsing it yields the number of the process that made it, here
    // the test's own.
    EXPECT_EQ(reportapp::temporaryOutputProcess(temporary.filename().string()),
              static_cast<std::uint64_t>(getpid()));
    // Both objects live during this comparison, for the same target and in the same process, so
    // the process number alone could not keep their names apart.
    EXPECT_NE(AtomicFile(at("out/Sales.txt"), AtomicFile::Naming::TemporaryName).temporaryPath(),
              file.temporaryPath());
    // The second object died at the end of the statement above and took its file along; what is
    // left is the first one's, not yet committed.
    EXPECT_EQ(filesIn("out").size(), 1u);
}

TEST_F(AtomicFileTest, APathThatIsNoFullPathOfPlainCharactersIsRefusedBeforeAnythingIsWritten) {
    std::filesystem::create_directories(at("out"));
    struct Case {
        std::string target;
        std::string message;
    };
    // Each target breaks one rule: no path, a relative path, control characters. The third is a
    // full path, so only its characters are wrong, and the message shows them escaped: the line
    // break as \x0A and the delete character as \x7F.
    const Case cases[] = {
        {"", "Cannot write \"\": no output path was given"},
        {"Sales.txt", "Cannot write \"Sales.txt\": the path is relative, and an output needs a "
                      "full path"},
        {at("out/Sa\nles\x7F.txt"), "Cannot write \"" + at("out/Sa\\x0Ales\\x7F.txt") +
                                        "\": the path holds a control character"},
    };
    for (const Case& c : cases) {
        try {
            // The refusal comes from the constructor; no commit is needed to get it, which is why
            // the folder is still empty at the end.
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
    // The units column mixes an integer with a real and one region is not plain ASCII, so the
    // outputs compared below hold more than one kind of cell.
    reportapp::local::SqliteStatement query(
        db, "SELECT 'North' AS region, 10 AS units UNION ALL SELECT 'Zürich', 2.5");
    reportapp::local::ResultTable rows({"region", "units"});
    rows.append(query, {});
    const reportapp::local::ExportContent content{"Sales", "Sales", {}, rows};
    reportapp::local::TxtExporter txt;
    reportapp::local::XlsExporter xls;
    reportapp::local::RtfExporter rtf;
    reportapp::local::DocumentExporter* const exporters[] = {&txt, &xls, &rtf};
    for (const AtomicFile::Naming naming : kNamings) {
        SCOPED_TRACE(namingText(naming));
        const bool named = naming == AtomicFile::Naming::TemporaryName;
        for (reportapp::local::DocumentExporter* exporter : exporters) {
            std::filesystem::remove_all(at("out"));
            std::filesystem::create_directories(at("out"));
            // The output written by path is the yardstick for the one written through the open
            // file.
            exporter->write(content, at("out/byPath"));
            AtomicFile file(at("out/opened"), naming);
            // From here the handle belongs to the caller, who passes it on to the exporter, while
            // the AtomicFile still knows the path.
            reportapp::local::FileHandle opened = file.takeFile();
            // Moved away, a named temporary file catches an exporter that opens it again.
            if (named)
                std::filesystem::rename(file.temporaryPath(), at("out/moved"));
            // The old path goes along with the handle. An exporter that opened this path would
            // create a file there, which would show up as a third name in the folder listing
            // below.
            exporter->writeOpened(content, std::move(opened), file.temporaryPath());
            // In the named case the temporary name is already gone, so there is nothing left to
            // commit and the content is looked for under the name it was moved to.
            if (!named)
                file.commit();
            const std::string written = named ? "moved" : "opened";
            EXPECT_FALSE(read("out/" + written).empty());
            EXPECT_TRUE(read("out/" + written) == read("out/byPath"));
            EXPECT_THAT(filesIn("out"), ElementsAre("byPath", written));
        }
    }
}

// On Linux a write to /dev/full fails for lack of space. A short output can sit in the stream's
// buffer until the file is closed, so the error may show up as late as that.
TEST(OutputFile, AWriteErrorFoundOnlyAtCloseStillFailsTheExport) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // A table with one column and no rows keeps the output small enough to stay in a buffer.
    reportapp::local::ResultTable rows({"region"});
    const reportapp::local::ExportContent content{"Sales", "Sales", {}, rows};
    reportapp::local::TxtExporter txt;
    reportapp::local::RtfExporter rtf;
    reportapp::local::DocumentExporter* const exporters[] = {&txt, &rtf};
    for (reportapp::local::DocumentExporter* exporter : exporters) {
        // Both entries of an exporter, by path and with an opened file, must report the same
        // message.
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
