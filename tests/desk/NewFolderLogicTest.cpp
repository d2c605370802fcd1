#include "DeskWorld.h"

#include "env/PathJoin.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::desktest;
using desk::Control;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

bool isFolder(const std::string& path) {
    return std::filesystem::is_directory(cli::TempFolder::fromUtf8(path));
}

// Opens the dialog from the main window, types the name and presses "Create".
FakeWindow& create(Desk& desk, const std::string& name) {
    desk.click(Control::crNewFolder);
    FakeWindow& dialog = *desk.view.newFolder;
    dialog.setText(Control::NewDir, name);
    desk.view.newFolderLogic->btOK_Click();
    return dialog;
}

} // namespace

TEST(NewFolderLogic, AnEmptyNameDoesNothing) {
    DeskWorld world;
    Desk desk(world);
    FakeWindow& dialog = create(desk, "");
    EXPECT_TRUE(dialog.open);
    EXPECT_THAT(world.messages.shown, IsEmpty());
    EXPECT_TRUE(std::filesystem::is_empty(cli::TempFolder::fromUtf8(world.driveA)));
    desk.click(Control::crNewFolder); // one instance, brought to the front
    EXPECT_EQ(desk.view.newFolder.get(), &dialog);
    EXPECT_EQ(desk.view.newFolderShown, 2);
}

TEST(NewFolderLogic, AFreshNameBecomesTheTarget) {
    const std::string made = std::string("made") + vantrel::env::pathSeparator() + "inner";
    for (const std::string& name : {std::string("fresh"), std::string("   "), made}) {
        SCOPED_TRACE(name);
        // Windows drops the blanks at a name's end, so a name of blanks is a POSIX case.
        if (name == "   " && vantrel::env::pathSeparator() == '\\')
            continue;
        DeskWorld world;
        world.addFolder(DeskWorld::join(world.driveA, "made"));
        Desk desk(world);
        FakeWindow& dialog = create(desk, name);
        const std::string created = DeskWorld::join(world.driveA, name);
        EXPECT_TRUE(isFolder(created));
        EXPECT_EQ(desk.logic.targetFolder(), created);
        EXPECT_FALSE(dialog.open);
        EXPECT_THAT(world.messages.shown, IsEmpty());
        // The next showing starts afresh.
        desk.click(Control::crNewFolder);
        EXPECT_EQ(desk.view.newFolder->text(Control::NewDir), "");
    }
}

TEST(NewFolderLogic, AFailureShowsWhyAndKeepsTheDialog) {
    const std::string nowhere = std::string("nowhere") + vantrel::env::pathSeparator() + "inner";
    const std::pair<std::string, std::errc> cases[] = {
        {"taken", std::errc::file_exists}, {nowhere, std::errc::no_such_file_or_directory}};
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        DeskWorld world;
        world.addFolder(DeskWorld::join(world.driveA, "taken"));
        Desk desk(world);
        FakeWindow& dialog = create(desk, name);
        EXPECT_THAT(world.messages.shown,
                    ElementsAre("Cannot create folder \"" + DeskWorld::join(world.driveA, name) +
                                "\": " + std::make_error_code(reason).message()));
        EXPECT_TRUE(dialog.open);
        EXPECT_EQ(dialog.text(Control::NewDir), name);
        EXPECT_EQ(desk.logic.targetFolder(), world.driveA);
    }
}

TEST(NewFolderLogic, TheTargetOfTheMomentIsUsed) {
    DeskWorld world;
    Desk desk(world);
    desk.click(Control::crNewFolder);
    desk.view.newFolder->setText(Control::NewDir, "later");
    ASSERT_TRUE(desk.logic.openTargetFolder(world.driveB));
    desk.view.newFolderLogic->btOK_Click();
    EXPECT_TRUE(isFolder(DeskWorld::join(world.driveB, "later")));
    EXPECT_EQ(desk.logic.targetFolder(), DeskWorld::join(world.driveB, "later"));
}
