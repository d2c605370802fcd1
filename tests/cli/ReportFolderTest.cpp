#include "env/ReportFolder.h"

#include "TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vantrel::cli {
namespace {

TEST(ReportFolder, ListsReportFilesInAnyCaseSortedWithoutRegardToCase) {
    TempFolder temp;
    for (const char* name : {"b.rep", "A.REP", "a.rep", "C.Rep", "notes.txt", "d.rep.bak", "e.rep2",
                             "Über.rep", "sub/f.rep"})
        temp.write(name, "");
    temp.folder("g.rep");
    EXPECT_THAT(env::listReportFiles(temp.str()),
                ::testing::ElementsAre("A.REP", "a.rep", "b.rep", "C.Rep", "Über.rep"));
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
