/*
 * Checks the two models behind the folder and drive lists against real folders in a DeskWorld. One
 * test opens a folder and reads back its row, the rows above it and its subfolders; another makes
 * an opening fail and compares the rows with those from before. The last moves a drive list
 * between nested drives, where the choice, the remembered folders and the way back must agree.
 */
#include "DeskWorld.h"

#include "desk/DriveList.h"
#include "desk/FolderList.h"
#include "env/PathJoin.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::desktest;
using ::testing::ElementsAre;

TEST(FolderList, ShowsTheChainAndTheSubfolders) {
    DeskWorld world;
    const std::string here = world.addFolder(DeskWorld::join(world.driveA, "reports"));
    // Made out of order, with a hidden folder here and a report file below, so the rows prove the
    // sorting and both omissions.
    for (const char* name : {"zeta", "Alpha", "beta", ".hidden"})
        world.addFolder(DeskWorld::join(here, name));
    world.addReport(here, "not a folder.rep");

    desk::FolderList list;
    ASSERT_EQ(list.open(here), "");
    const auto& rows = list.rows();
    const std::size_t open = list.openRow();
    ASSERT_GT(open, 0u);
    EXPECT_EQ(rows[0].path, std::filesystem::path(here).root_path().string());
    EXPECT_EQ(rows[0].name, rows[0].path);
    EXPECT_EQ(rows[open - 1].path, world.driveA);
    EXPECT_EQ(rows[open - 1].name, "driveA");
    EXPECT_EQ(rows[open], (desk::FolderRow{here, "reports", static_cast<int>(open), true}));
    // The open row sits at index open, so open + 1 rows end with it and the three visible
    // subfolders follow.
    ASSERT_EQ(rows.size(), open + 4);
    std::vector<std::string> subfolders;
    for (std::size_t i = open + 1; i < rows.size(); ++i) {
        subfolders.push_back(rows[i].name);
        EXPECT_EQ(rows[i].path, DeskWorld::join(here, rows[i].name));
        EXPECT_EQ(rows[i].level, static_cast<int>(open) + 1);
        EXPECT_FALSE(rows[i].open);
    }
    EXPECT_THAT(subfolders, ElementsAre("Alpha", "beta", "zeta"));

    // A separator at the end, "." and ".." name the same folder.
    for (const std::string& same :
         {here + env::pathSeparator(), DeskWorld::join(DeskWorld::join(here, "beta"), "..")}) {
        ASSERT_EQ(list.open(same), "");
        EXPECT_EQ(list.path(), here);
    }
}

TEST(FolderList, AFolderThatCannotBeOpenedKeepsThePreviousPath) {
    DeskWorld world;
    desk::FolderList list;
    ASSERT_EQ(list.open(world.driveA), "");
    // A copy, not a reference, or the last check would compare the list with itself.
    const auto rows = list.rows();
    const std::string missing = DeskWorld::join(world.driveA, "missing");
    EXPECT_EQ(list.open(missing),
              "Cannot open folder \"" + missing +
                  "\": " + std::make_error_code(std::errc::no_such_file_or_directory).message());
    const std::string file = world.addReport(world.driveA, "file.rep");
    EXPECT_EQ(list.open(file).rfind("Cannot open folder \"" + file + "\": ", 0), 0u);
    EXPECT_EQ(list.path(), world.driveA);
    EXPECT_EQ(list.rows(), rows);
}

TEST(DriveList, ShowsTheDriveOfTheCurrentFolderAndOpensItThere) {
    DeskWorld world;
    const std::string deep =
        world.addFolder(DeskWorld::join(DeskWorld::join(world.driveB, "x"), "y"));
    const std::string root = std::filesystem::path(world.driveA).root_path().string();
    // Both drives lie under root, so a path in driveB matches two entries and the longer one must
    // win: index 2.
    desk::DriveList drives({root, world.driveA, world.driveB}, deep);
    EXPECT_EQ(drives.shown(), 2);
    EXPECT_EQ(drives.currentFolderOn(world.driveB), deep);
    EXPECT_EQ(drives.currentFolderOn(world.driveA), world.driveA);
    EXPECT_EQ(drives.driveOf(DeskWorld::join(root, "elsewhere")), root);
    EXPECT_EQ(drives.driveOf(world.driveA + "x"), root); // a name that only starts alike

    EXPECT_FALSE(drives.choose(2)); // the drive shown already
    EXPECT_TRUE(drives.choose(1));
    EXPECT_EQ(drives.shown(), 1);
    drives.revert();
    EXPECT_EQ(drives.shown(), 2);
    // The list has three entries, so 5 is out of range and refused.
    EXPECT_FALSE(drives.choose(5));
}
