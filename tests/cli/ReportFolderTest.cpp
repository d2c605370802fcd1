/*
 * Runs listReportFiles on real temporary folders and compares the names it returns, their order,
 * and the error it raises for a folder that does not exist.
 */
#include "env/ReportFolder.h"

#include "TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vantrel::cli {
namespace {

TEST(ReportFolder, ListsReportFilesInAnyCaseSortedWithoutRegardToCase) {
    TempFolder temp;
    for (const char* name :
         {"b.rep", "A.REP", "C.Rep", "notes.txt", "d.rep.bak", "e.rep2", "Über.rep", "sub/f.rep"})
        temp.write(name, "");
    // A folder with a matching name must be left out, as must sub/f.rep: the list holds only files
    // lying directly in the folder given.
    temp.folder("g.rep");
    std::vector<std::string> expected{"A.REP", "b.rep", "C.Rep"};
    // A file system that holds no such name (Wine under the C locale) cannot show it.
    if (std::filesystem::exists(TempFolder::fromUtf8(temp.str() + "/Über.rep")))
        expected.push_back("Über.rep");
    EXPECT_EQ(env::listReportFiles(temp.str()), expected);
}

TEST(ReportFolder, AnEmptyFolderHasNoEntriesAndAMissingOneIsNamed) {
    TempFolder temp;
    EXPECT_TRUE(env::listReportFiles(temp.str()).empty());
    const std::string missing = temp.str() + "/missing";
    try {
        env::listReportFiles(missing);
        FAIL() << "no error for a missing folder";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr(missing));
    }
}

} // namespace
} // namespace vantrel::cli
