/*
 * Checks that removeStaleOutputs deletes the temporary files named .vantrel-PID-N.tmp whose
 * process has ended and leaves everything else in the folder. The fixture gives each test a real
 * folder of its own and a fake process table. The tests compare both the names the call returns
 * and the names still in the folder afterwards.
 */
#include "env/StaleOutputs.h"
#include "support/UniqueFolder.h"

#include "support/FakeProcessTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vantrel::env {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

class StaleOutputsTest : public ::testing::Test {
protected:
    StaleOutputsTest() {
        folder = support::makeUniqueFolder("vantrel-stale");
        // Process 77 runs, for another user too; process 4242 has ended.
        table.processes = {{"vantrel-batch", 77, "0"}, {"bash", 78, "1000"}};
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the whole test program.
    ~StaleOutputsTest() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // The stream is a temporary, so the file is written and closed by the end of the statement.
    void file(const std::string& name) { std::ofstream(folder / name) << "partial"; }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder))
            found.push_back(entry.path().filename().string());
        return found;
    }

    fs::path folder;
    support::FakeProcessTable table;
};

TEST_F(StaleOutputsTest, RemovesOnlyTheTemporaryFilesOfEndedProcesses) {
    // The first name fits the pattern but its process runs. The others fail the pattern: by
    // another beginning or ending, a missing process id or number, a leading zero, a sign, an
    // extra part, a stray letter, or an id too large for 64 bits.
    std::vector<std::string> kept = {
        ".vantrel-77-0.tmp", // a running process's
        "Sales.xls",
        ".vantrel-4242-0.tmp.bak",
        "vantrel-4242-0.tmp",
        ".vantrel-4242-.tmp",
        ".vantrel--0.tmp",
        ".vantrel-04242-0.tmp",
        ".vantrel-4242-00.tmp",
        ".vantrel-+4242-0.tmp",
        ".vantrel-4242-0-1.tmp",
        ".vantrel-4242-1x.tmp",
        ".vantrel-99999999999999999999-0.tmp",
    };
    // Where the file system ignores case, as on Windows, this name is the removable file's.
    file("case-probe");
    if (!fs::exists(folder / "CASE-PROBE"))
        kept.push_back(".Vantrel-4242-0.tmp");
    fs::remove(folder / "case-probe");
    for (const std::string& name : kept)
        file(name);
    // No process 4242 is in the table, so both files are stale, whatever their last number is.
    file(".vantrel-4242-0.tmp");
    file(".vantrel-4242-17.tmp");
    // A folder or a link of the name is not what an export wrote.
    fs::create_directory(folder / ".vantrel-4243-0.tmp");
    std::vector<std::string> left = kept;
    left.push_back(".vantrel-4243-0.tmp");
    // Some systems refuse to create links, Windows without the needed right for one. The link is
    // then left out of the expectation instead of failing the test.
    std::error_code noLinks;
    fs::create_symlink(folder / "Sales.xls", folder / ".vantrel-4244-0.tmp", noLinks);
    if (!noLinks)
        left.push_back(".vantrel-4244-0.tmp");

    EXPECT_THAT(removeStaleOutputs(folder.string(), table),
                UnorderedElementsAre(".vantrel-4242-0.tmp", ".vantrel-4242-17.tmp"));
    EXPECT_THAT(names(), UnorderedElementsAreArray(left));
}

TEST_F(StaleOutputsTest, WithoutAProcessListOrAFolderNothingIsRemoved) {
    file(".vantrel-4242-0.tmp");
    // Without a process list nothing shows that process 4242 has ended, so its file has to stay.
    table.refuseToList = true;
    EXPECT_THAT(removeStaleOutputs(folder.string(), table), IsEmpty());
    EXPECT_THAT(names(), UnorderedElementsAre(".vantrel-4242-0.tmp"));
    EXPECT_THAT(removeStaleOutputs((folder / "missing").string(), table), IsEmpty());
    // A folder without such files costs no process listing.
    fs::remove(folder / ".vantrel-4242-0.tmp");
    table.refuseToList = false;
    EXPECT_THAT(removeStaleOutputs(folder.string(), table), IsEmpty());
    // Counted over all three calls: only the first met a matching name and asked for the
    // processes, while the missing folder and the emptied one did not.
    EXPECT_EQ(table.listings, 1);
}

} // namespace
} // namespace vantrel::env
