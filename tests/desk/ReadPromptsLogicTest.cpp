#include "DeskWorld.h"

#include "desk/PromptLogonLogic.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::desktest;
using desk::Control;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

support::ScriptedDocument withPrompts(const char* name, std::vector<const char*> prompts) {
    support::ScriptedDocument document{name, {}};
    for (const char* prompt : prompts)
        document.variables.push_back({prompt, "", true});
    document.variables.push_back({"Not a prompt", "", false});
    return document;
}

// Presses "Read prompts" and waits for the dialog to show after its reading.
FakeWindow* readPrompts(Desk& desk) {
    desk.click(Control::RPOpen);
    if (!desk.view.pumpUntil([&] { return desk.view.readPrompts != nullptr; }))
        return nullptr;
    EXPECT_FALSE(desk.logic.busy());
    return desk.view.readPrompts.get();
}

void pick(Desk& desk, const std::string& name) {
    FakeWindow& dialog = *desk.view.readPrompts;
    const auto& entries = dialog.at(Control::Promptlist).entries;
    dialog.selectIndex(
        Control::Promptlist,
        static_cast<int>(std::find(entries.begin(), entries.end(), name) - entries.begin()));
    desk.view.readPromptsLogic->Promptlist_Click();
}

void setValue(Desk& desk, const std::string& value) {
    desk.view.readPrompts->setText(Control::PromptValue, value);
    desk.view.readPromptsLogic->SetVal_Click();
}

// Reads the prompts of the reports with a standalone logon.
FakeWindow* readStandalone(Desk& desk, const std::vector<std::string>& reports) {
    desk.choose(Control::LogonType, "FreehandSQL");
    desk.selectReports(reports);
    return readPrompts(desk);
}

// Gives each name its value in the open prompt dialog, then closes it.
void setAndClose(Desk& desk, const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [name, value] : values) {
        pick(desk, name);
        setValue(desk, value);
    }
    desk.view.closeReadPrompts();
}

// The prompt reader's logon dialog as it opens, with what the user does to it, then saved.
void editLogon(DeskWorld& world, Desk& desk, const std::function<void(FakeWindow&)>& edit) {
    FakeWindow dialog;
    desk::PromptLogonLogic logon(dialog, desk.logic.promptReader(), world.messages);
    logon.load();
    edit(dialog);
    logon.accept();
    EXPECT_FALSE(dialog.open);
    EXPECT_EQ(dialog.text(Control::PromptReaderPassword), "");
}

} // namespace

TEST(ReadPromptsLogic, ReadsShowsAndSetsThePrompts) {
    DeskWorld world;
    world.addReport(world.driveA, "a.rep", withPrompts("A", {"Region", "Year"}));
    world.addReport(world.driveA, "b.rep", withPrompts("B", {"Region", "Month"}));
    world.addReport(world.driveA, "c.rep", withPrompts("C", {"Never"}));
    Desk desk(world);
    desk.choose(Control::LogonType, "FreehandSQL");
    desk.selectReports({"a.rep", "b.rep"});

    FakeWindow* dialog = readPrompts(desk);
    ASSERT_TRUE(dialog);
    EXPECT_THAT(dialog->at(Control::Promptlist).entries, ElementsAre("Region", "Year", "Month"));
    EXPECT_EQ(dialog->at(Control::Promptlist).selected, -1);
    EXPECT_THAT(desk.view.log,
                ElementsAre("Standalone mode", "Login ok", "Processing: a.rep",
                            "Reading prompt: Region", "Reading prompt: Year", "Processing: b.rep",
                            "Reading prompt: Month", "Closing Business Objects"));
    for (const auto& call : world.scripted.callsOf({"OpenDocument"}))
        EXPECT_EQ(call.args[0].find("c.rep"), std::string::npos);

    // Nothing picked: "Set" stores nothing.
    setValue(desk, "lost");
    pick(desk, "Region");
    EXPECT_EQ(dialog->text(Control::PromptValue), "");
    const std::size_t before = desk.view.log.size();
    setValue(desk, "North");
    setValue(desk, "North"); // a second press logs again
    pick(desk, "Year");
    setValue(desk, "");
    pick(desk, "Region");
    EXPECT_EQ(dialog->text(Control::PromptValue), "North");
    EXPECT_THAT(desk.logFrom(before),
                ElementsAre("Set Region to value North", "Set Region to value North",
                            "Set Year to value "));

    // Pressing "Read prompts" while the dialog is open only brings it to the front.
    const std::size_t lines = desk.view.log.size();
    desk.click(Control::RPOpen);
    EXPECT_EQ(desk.view.log.size(), lines);
    EXPECT_EQ(desk.view.promptDialogRaised, 1);
    EXPECT_EQ(desk.view.readPrompts.get(), dialog);
}

TEST(ReadPromptsLogic, ALaterOpeningListsOnlyNewNamesAndAJobAppliesTheValues) {
    DeskWorld world;
    const std::string a = world.addReport(world.driveA, "a.rep", withPrompts("A", {"Region"}));
    world.addReport(world.driveA, "b.rep", withPrompts("B", {"Region", "Month"}));
    Desk desk(world);
    ASSERT_TRUE(readStandalone(desk, {"a.rep"}));
    setAndClose(desk, {{"Region", "North"}});

    std::size_t first = desk.view.log.size();
    FakeWindow* dialog = readPrompts(desk);
    ASSERT_TRUE(dialog);
    EXPECT_THAT(dialog->at(Control::Promptlist).entries, IsEmpty());
    EXPECT_THAT(desk.logFrom(first), ElementsAre("Standalone mode", "Login ok", "Processing: a.rep",
                                                 "Closing Business Objects"));
    desk.view.closeReadPrompts();

    desk.selectReports({"a.rep", "b.rep"});
    dialog = readPrompts(desk);
    ASSERT_TRUE(dialog);
    EXPECT_THAT(dialog->at(Control::Promptlist).entries, ElementsAre("Month"));
    pick(desk, "Month");
    setValue(desk, "May");
    EXPECT_EQ(desk.view.log.back(), "Set Month to value May");

    desk.click(Control::ApplyPrompts);
    desk.selectReports({"a.rep"});
    first = desk.view.log.size();
    desk.click(Control::Command1);
    ASSERT_TRUE(desk.finishRun());
    EXPECT_THAT(desk.logFrom(first), ::testing::Contains("Set prompt Region to North"));
    EXPECT_EQ(world.scripted.lastValues(a).at("Region"), "North");
}

// "Apply prompts" answers only the prompts given a value, an empty one included; the others
// keep the report's own value, and a saved job holds only the values given.
TEST(ReadPromptsLogic, OnlyTheValuesSetAreAppliedAndSaved) {
    DeskWorld world;
    support::ScriptedDocument document{
        "P", {{"Category", "Seating", true}, {"From", "2025-01", true}, {"To", "2025-12", true}}};
    const std::string path = world.addReport(world.driveA, "p.rep", document);
    Desk desk(world);
    ASSERT_TRUE(readStandalone(desk, {"p.rep"}));
    setAndClose(desk, {{"From", "2024-06"}, {"To", ""}});
    desk.click(Control::ApplyPrompts);

    const std::size_t first = desk.view.log.size();
    desk.click(Control::Command1);
    ASSERT_TRUE(desk.finishRun());
    const std::vector<std::string> lines = desk.logFrom(first);
    EXPECT_THAT(lines, ::testing::Contains("Set prompt From to 2024-06"));
    EXPECT_THAT(lines, ::testing::Contains("Set prompt To to "));
    EXPECT_THAT(lines,
                ::testing::Not(::testing::Contains(::testing::StartsWith("Set prompt Category"))));
    EXPECT_EQ(world.scripted.lastValues(path),
              (std::map<std::string, std::string>{
                  {"Category", "Seating"}, {"From", "2024-06"}, {"To", ""}}));

    EXPECT_EQ(desk.logic.jobSpec().presets,
              (std::vector<batch::PromptPreset>{{"From", "2024-06"}, {"To", ""}}));
    desk.view.jobToSave = DeskWorld::join(world.root.str(), "prompts.toml");
    desk.click(Control::SaveJob);
    const std::string saved = DeskWorld::readText(desk.view.jobToSave);
    EXPECT_THAT(saved, ::testing::HasSubstr("From = '2024-06'"));
    EXPECT_THAT(saved, ::testing::HasSubstr("To = ''"));
    EXPECT_THAT(saved, ::testing::Not(::testing::HasSubstr("Category")));
}

TEST(ReadPromptsLogic, TheReadingLogsOnWithItsOwnSettings) {
    DeskWorld world;
    world.addReport(world.driveA, "a.rep", withPrompts("A", {"Region"}));
    Desk desk(world);
    desk.type(Control::UserName, "main user");
    desk.type(Control::PassWord, "main password");
    desk.selectReports({"a.rep"});

    ASSERT_TRUE(readPrompts(desk));
    EXPECT_THAT(world.scripted.callsOf({"LogOn"}).back().args,
                ElementsAre("main user", "main password", "", "secWinAD", "True", "False"));

    editLogon(world, desk, [](FakeWindow& logon) {
        EXPECT_EQ(logon.at(Control::PromptReaderPassword).hint, "not stored");
        EXPECT_FALSE(logon.at(Control::ForgetPassword).enabled);
        logon.setText(Control::PromptReaderUser, "reader");
        logon.setText(Control::PromptReaderPassword, "reader secret");
        logon.setText(Control::PromptReaderSystem, "Reader CMS");
    });
    EXPECT_EQ(world.credentials.stored, "reader secret");
    EXPECT_EQ(world.settings.value("promptReader/user"), "reader");
    for (const auto& [key, value] : world.settings.values)
        EXPECT_EQ(value.find("secret"), std::string::npos) << key;

    // The stored password is never shown again.
    editLogon(world, desk, [](FakeWindow& logon) {
        EXPECT_EQ(logon.text(Control::PromptReaderPassword), "");
        EXPECT_EQ(logon.at(Control::PromptReaderPassword).hint, "stored; type to replace it");
        EXPECT_EQ(logon.text(Control::PromptReaderUser), "reader");
        EXPECT_EQ(logon.text(Control::PromptReaderSystem), "Reader CMS");
        EXPECT_TRUE(logon.at(Control::ForgetPassword).enabled);
    });
    EXPECT_EQ(world.credentials.stored, "reader secret"); // left empty: kept
    desk.view.closeReadPrompts();

    ASSERT_TRUE(readPrompts(desk));
    EXPECT_THAT(world.scripted.callsOf({"LogOn"}).back().args,
                ElementsAre("reader", "reader secret", "Reader CMS", "secWinAD", "True", "False"));
    EXPECT_THAT(world.messages.shown, IsEmpty());
}

TEST(ReadPromptsLogic, AMissingCredentialStoreKeepsThePasswordForTheSessionOnly) {
    DeskWorld world;
    world.credentials.failure = "no secret service on the session bus";
    world.addReport(world.driveA, "a.rep", withPrompts("A", {}));
    Desk desk(world);
    desk.selectReports({"a.rep"});
    editLogon(world, desk, [](FakeWindow& logon) {
        logon.setText(Control::PromptReaderUser, "reader");
        logon.setText(Control::PromptReaderPassword, "typed");
    });
    EXPECT_THAT(world.messages.shown,
                ElementsAre("The password is not stored: no secret service on the session bus It "
                            "is used until Vantrel closes."));
    EXPECT_FALSE(world.credentials.stored);
    EXPECT_EQ(world.settings.value("promptReader/passwordStored"), "false");
    ASSERT_TRUE(readPrompts(desk));
    EXPECT_EQ(world.scripted.callsOf({"LogOn"}).back().args[1], "typed");
    EXPECT_EQ(world.credentials.reads, 0);
}

TEST(ReadPromptsLogic, AStoredPasswordCanBeForgottenAndAnUnreadableOneFallsBack) {
    DeskWorld world;
    world.addReport(world.driveA, "a.rep", withPrompts("A", {}));
    ASSERT_EQ(world.promptReader.save("reader", "", std::string("kept"), false), "");
    Desk desk(world);
    desk.type(Control::PassWord, "main password");
    desk.selectReports({"a.rep"});

    world.credentials.failure = "the secret service went away";
    ASSERT_TRUE(readPrompts(desk));
    EXPECT_THAT(world.messages.shown,
                ElementsAre("The stored password could not be read: the secret service went away"));
    EXPECT_EQ(world.scripted.callsOf({"LogOn"}).back().args[1], "main password");
    world.credentials.failure.clear();

    editLogon(world, desk,
              [](FakeWindow& logon) { logon.setChecked(Control::ForgetPassword, true); });
    EXPECT_FALSE(world.credentials.stored);
    EXPECT_FALSE(world.promptReader.hasPassword());
    desk.view.closeReadPrompts();

    ASSERT_TRUE(readPrompts(desk));
    EXPECT_EQ(world.scripted.callsOf({"LogOn"}).back().args[0], "reader");
    EXPECT_EQ(world.scripted.callsOf({"LogOn"}).back().args[1], "main password");
}

TEST(ReadPromptsLogic, PressesWhileTheCredentialStoreAnswersFindTheReadingUnderWay) {
    DeskWorld world;
    world.addReport(world.driveA, "a.rep", withPrompts("A", {"Region"}));
    world.promptReader.save("reader", "", std::string("kept"), false);
    Desk desk(world);
    desk.choose(Control::LogonType, "FreehandSQL");
    desk.selectReports({"a.rep"});
    world.credentials.duringRead = [&] {
        desk.click(Control::RPOpen);
        desk.click(Control::Command1); // now "Stop after this report"
    };
    FakeWindow* dialog = readPrompts(desk);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(world.credentials.reads, 1);
    EXPECT_THAT(desk.view.log,
                ElementsAre("Standalone mode", "Login ok", "Closing Business Objects"));
    EXPECT_THAT(dialog->at(Control::Promptlist).entries, IsEmpty());
    EXPECT_EQ(world.scripted.callsOf({"Create"}).size(), 2u); // the CMS discovery's and this
}

// "Stop after this report" ends the reading it was pressed in; the next reading and the
// next job run every selected report.
TEST(ReadPromptsLogic, AReadingCanBeStoppedAfterTheCurrentReport) {
    DeskWorld world;
    world.addReport(world.driveA, "a.rep", withPrompts("A", {"Region"}));
    world.addReport(world.driveA, "b.rep", withPrompts("B", {"Month"}));
    OpenGate gate(world.scripted);
    world.processes.processes = {{"BUSOBJ.EXE", 7, "1000"}};
    Desk desk(world);
    desk.choose(Control::LogonType, "FreehandSQL");
    desk.selectReports({"a.rep", "b.rep"});

    desk.click(Control::RPOpen);
    ASSERT_TRUE(desk.view.pumpUntil([&] { return gate.reached(); }));
    EXPECT_EQ(desk.view.text(Control::Command1), "Stop after this report");
    EXPECT_FALSE(desk.view.at(Control::RPOpen).enabled);
    EXPECT_FALSE(desk.view.readPrompts);
    desk.click(Control::Command1);
    gate.open();
    ASSERT_TRUE(desk.view.pumpUntil([&] { return desk.view.readPrompts != nullptr; }));
    EXPECT_THAT(desk.view.readPrompts->at(Control::Promptlist).entries, ElementsAre("Region"));
    EXPECT_THAT(desk.view.log, ElementsAre("Standalone mode", "Login ok", "Processing: a.rep",
                                           "Reading prompt: Region", "Closing Business Objects"));
    EXPECT_EQ(world.processes.ended, std::vector<std::uint64_t>{7});
    EXPECT_EQ(desk.view.text(Control::Command1), "Start creating reports");
    desk.view.closeReadPrompts();

    std::size_t first = desk.view.log.size();
    ASSERT_TRUE(readPrompts(desk));
    EXPECT_THAT(desk.view.readPrompts->at(Control::Promptlist).entries, ElementsAre("Month"));
    EXPECT_THAT(desk.logFrom(first), ::testing::Contains("Processing: b.rep"));

    first = desk.view.log.size();
    desk.click(Control::Command1);
    ASSERT_TRUE(desk.finishRun());
    EXPECT_THAT(desk.logFrom(first), ::testing::Contains("Processing: b.rep"));
}
