/*
 * Checks SystemConnectionFolder on real files in a temp folder: which paths it lists and how it
 * reports what it cannot list or read. Failures are expected as std::runtime_error, for a missing
 * folder or file with its path in the text.
 */
#include "env/SystemConnectionFolder.h"

#include "TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace vantrel::env {
namespace {

using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;
using vantrel::support::TempFolder;

TEST(SystemConnectionFolderTest, ListsTheRegularFilesDirectlyInTheFolderByFullPath) {
    TempFolder temp;
    temp.write("a.cfg", "x");
    temp.write("b", "");
    temp.write("sub/c.cfg", "x");
    // A link counts as what it leads to: link.cfg reaches a regular file and is listed,
    // dangling.cfg reaches nothing and is left out.
    std::filesystem::create_symlink(temp.path() / "a.cfg", temp.path() / "link.cfg");
    std::filesystem::create_symlink(temp.path() / "missing", temp.path() / "dangling.cfg");
    const std::string dir = temp.path().string();

    SystemConnectionFolder folder("UTF-8");
    EXPECT_THAT(folder.listFiles(dir + "/"),
                UnorderedElementsAre(dir + "/a.cfg", dir + "/b", dir + "/link.cfg"));
    // The paths must come out the same without the trailing slash, with exactly one separator
    // before the name.
    EXPECT_THAT(folder.listFiles(dir),
                UnorderedElementsAre(dir + "/a.cfg", dir + "/b", dir + "/link.cfg"));
}

TEST(SystemConnectionFolderTest, AMissingFolderOrFileIsAnErrorThatNamesIt) {
    TempFolder temp;
    SystemConnectionFolder folder("UTF-8");
    const std::string missing = (temp.path() / "nothing").string();
    // Caught by hand because EXPECT_THROW cannot check the text; FAIL ends the test if nothing was
    // thrown.
    try {
        folder.listFiles(missing);
        FAIL() << "listed a missing folder";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr(missing));
    }
    try {
        folder.readLines(missing);
        FAIL() << "read a missing file";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr(missing));
    }
    EXPECT_THROW(folder.readLines(temp.path().string()), std::runtime_error); // a folder
}

TEST(SystemConnectionFolderTest, AnUnknownCharsetMakesReadingFail) {
    TempFolder temp;
    const auto file = temp.write("a.cfg", "x\n");
    // Building the object with this charset must succeed, as an exception here would fail the
    // test. The name is refused only when a file is read.
    SystemConnectionFolder folder("NO-SUCH-CHARSET-42");
    EXPECT_THROW(folder.readLines(file.string()), std::runtime_error);
}

} // namespace
} // namespace vantrel::env
