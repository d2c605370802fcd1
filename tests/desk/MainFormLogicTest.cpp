/*
 * Runs the main window's logic through a Desk: a test sets controls on the FakeView, clicks, and
 * reads back controls, log, messages and the calls the scripted report application received. A
 * started job runs on a worker thread, and what it posts to the view takes effect only when the
 * test pumps, so the log and the summary of a run are read after finishRun. HeldJob and its gate
 * stop the worker at the first report, giving tests a steady point at which to press stop, close
 * the window or change a setting.
 */
#include "DeskWorld.h"

#include "batch/GeneralDateText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

using namespace vantrel;
using namespace vantrel::desktest;
using desk::Control;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The clock of these runs stands at 1 March 2008, 9:30, so the start and the finish line of a log
// carry the same text and can be compared exactly.
std::string dateText() {
    return batch::GeneralDateText({2008, 3, 1, 9, 30, 0});
}

std::vector<std::string> rowPaths(const FakeControl& folders) {
    std::vector<std::string> paths;
    for (const desk::FolderRow& row : folders.rows)
        paths.push_back(row.path);
    return paths;
}

// A standalone job over a.rep and b.rep, both selected, held at the opening of a.rep.
struct HeldJob {
    // Runs after all members exist. FreehandSQL spares the job the user name, password and CMS
    // that a Universe logon uses, so the run gets to opening a.rep without them.
    HeldJob() {
        desk.choose(Control::LogonType, "FreehandSQL");
        desk.selectReports({"a.rep", "b.rep"});
    }
    // Starts the job and waits for the worker to reach the first report.
    bool start() {
        // The click only starts the worker. Pumping runs what it posts in the meantime, and gives
        // false after the guard time instead of hanging if a.rep is never opened.
        desk.click(Control::Command1);
        return desk.view.pumpUntil([this] { return gate.reached(); });
    }

    // Called while desk is being initialised: the window lists the source folder when it is built,
    // so the reports must be there before it. Static, as the HeldJob itself is not finished at
    // that point.
    static DeskWorld& withReports(DeskWorld& world) {
        world.addReport(world.driveA, "a.rep", {"A", {}});
        world.addReport(world.driveA, "b.rep", {"B", {}});
        return world;
    }

    // Members are built in this order and destroyed in reverse: the gate needs world.scripted, and
    // desk needs the world and its reports, with the gate in place before any job can start.
    DeskWorld world;
    OpenGate gate{world.scripted};
    Desk desk{withReports(world)};
};

} // namespace

TEST(MainFormLogic, StartsWithTheDefaults) {
    DeskWorld world;
    world.addReport(world.driveA, "Sales.rep");
    Desk desk(world);
    FakeView& view = desk.view;

    EXPECT_THAT(view.at(Control::LogonType).entries, ElementsAre("Universe", "FreehandSQL"));
    EXPECT_EQ(view.selectedText(Control::LogonType), "Universe");
    EXPECT_THAT(view.at(Control::OutPutFormat).entries, ElementsAre("Excel", "PDF", "RTF", "TXT"));
    EXPECT_EQ(view.selectedText(Control::OutPutFormat), "Excel");
    EXPECT_THAT(view.at(Control::Prefix).entries, ElementsAre("Date", "DateTime"));
    EXPECT_EQ(view.at(Control::Prefix).selected, -1);
    for (Control affix : {Control::Prefix, Control::btBefore, Control::btAfter})
        EXPECT_FALSE(view.at(affix).enabled) << desk::controlName(affix);
    // Neither place is marked in a fresh window; switching Ops on marks Before.
    EXPECT_FALSE(view.checked(Control::btBefore) || view.checked(Control::btAfter));
    EXPECT_FALSE(view.checked(Control::Ops) || view.checked(Control::ApplyPrompts));

    EXPECT_THAT(view.at(Control::lsCMS).entries, ElementsAre("Prod", "Test"));
    EXPECT_EQ(view.at(Control::lsCMS).selected, -1);
    EXPECT_EQ(view.text(Control::lsCMS), "");

    for (Control drives : {Control::SrcDrive, Control::TargetDrive}) {
        EXPECT_THAT(view.at(drives).entries, ElementsAre(world.driveA, world.driveB));
        EXPECT_EQ(view.selectedText(drives), world.driveA);
    }
    for (Control folders : {Control::SrcFolder, Control::TargetFolder}) {
        const FakeControl& list = view.at(folders);
        EXPECT_EQ(list.rows.at(list.openRow).path, world.driveA);
        EXPECT_TRUE(list.rows.at(list.openRow).open);
    }
    EXPECT_THAT(view.at(Control::SrcFiles).entries, ElementsAre("Sales.rep"));
    EXPECT_THAT(view.selectedEntries(Control::SrcFiles), IsEmpty());
    EXPECT_EQ(desk.logic.sourceFolder(), world.driveA);
    EXPECT_EQ(desk.logic.targetFolder(), world.driveA);
    EXPECT_THAT(view.log, IsEmpty());
    EXPECT_THAT(world.messages.shown, IsEmpty());

    // The job follows the controls checked above: with Ops off the affix is None, and with nothing
    // selected the report list is empty.
    const batch::JobSpec job = desk.logic.jobSpec();
    EXPECT_EQ(job.format, batch::OutputFormat::Excel);
    EXPECT_EQ(job.logon, batch::LogonType::Universe);
    EXPECT_EQ(job.affix, batch::AffixKind::None);
    EXPECT_EQ(job.reports, std::vector<std::string>{});
}

TEST(MainFormLogic, OpsEnablesAndResetsTheAffix) {
    DeskWorld world;
    Desk desk(world);
    FakeView& view = desk.view;
    const auto affixEnabled = [&] {
        return view.at(Control::Prefix).enabled && view.at(Control::btBefore).enabled &&
               view.at(Control::btAfter).enabled;
    };

    // Switching Ops on also selects Date and Before, so the affix is complete without a further
    // click.
    desk.click(Control::Ops);
    EXPECT_TRUE(affixEnabled());
    EXPECT_TRUE(view.checked(Control::btBefore) && !view.checked(Control::btAfter));
    EXPECT_EQ(view.selectedText(Control::Prefix), "Date");

    desk.choose(Control::Prefix, "DateTime");
    desk.click(Control::btAfter);
    EXPECT_EQ(desk.logic.jobSpec().affix, batch::AffixKind::DateTime);
    // Switching off disables the three controls but leaves what they show. The kind in the job
    // becomes None at once, while the place still follows the marked button, After.
    desk.click(Control::Ops);
    EXPECT_FALSE(view.at(Control::Prefix).enabled || view.at(Control::btBefore).enabled ||
                 view.at(Control::btAfter).enabled);
    EXPECT_EQ(view.selectedText(Control::Prefix), "DateTime");
    EXPECT_TRUE(view.checked(Control::btAfter));
    EXPECT_EQ(desk.logic.jobSpec().affix, batch::AffixKind::None);
    EXPECT_EQ(desk.logic.jobSpec().affixPlace, batch::AffixPlace::After);

    // The kept choices do not come back into use: switching on again starts from Date and Before.
    desk.click(Control::Ops);
    EXPECT_EQ(view.selectedText(Control::Prefix), "Date");
    EXPECT_TRUE(view.checked(Control::btBefore) && !view.checked(Control::btAfter));
    EXPECT_EQ(desk.logic.jobSpec().affix, batch::AffixKind::Date);
    EXPECT_EQ(desk.logic.jobSpec().affixPlace, batch::AffixPlace::Before);
}

// A click that empties a single-selection list (Ctrl+click in Qt) puts the last choice back,
// so Start never meets a job without a format or a logon type.
TEST(MainFormLogic, AChosenEntryCannotBeClickedAway) {
    struct Case {
        Control list;
        const char* chosen; // what the user picks first; null: nothing
        const char* kept;   // what the list holds after the emptying click
    };
    // The second row shows that a default counts as a choice: nothing is picked, yet Excel
    // returns. Prefix has no default, so only a picked entry can come back.
    const Case cases[] = {
        {Control::OutPutFormat, "TXT", "TXT"},
        {Control::OutPutFormat, nullptr, "Excel"},
        {Control::LogonType, "FreehandSQL", "FreehandSQL"},
        {Control::Prefix, "DateTime", "DateTime"},
        {Control::Prefix, nullptr, ""}, // never chosen: nothing to keep
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(desk::controlName(c.list)) + " " + (c.chosen ? c.chosen : "-"));
        DeskWorld world;
        Desk desk(world);
        if (c.chosen)
            desk.choose(c.list, c.chosen);
        // Emptying the list and telling the logic are two steps: the fake changes the control, and
        // choiceChanged is the notice on which the logic puts the entry back.
        desk.view.selectIndex(c.list, -1);
        desk.logic.choiceChanged(c.list);
        EXPECT_EQ(desk.view.selectedText(c.list), c.kept);
    }

    // The same click followed by a whole run: the job must use the restored PDF, seen in one
    // ExportPdf call for the one report.
    DeskWorld world;
    world.addReport(world.driveA, "a.rep", {"A", {}});
    Desk desk(world);
    desk.choose(Control::LogonType, "FreehandSQL");
    desk.choose(Control::OutPutFormat, "PDF");
    desk.view.selectIndex(Control::OutPutFormat, -1);
    desk.logic.choiceChanged(Control::OutPutFormat);
    desk.selectReports({"a.rep"});
    desk.click(Control::Command1);
    ASSERT_TRUE(desk.finishRun());
    EXPECT_EQ(world.scripted.callsOf({"ExportPdf"}).size(), 1u);
    EXPECT_EQ(desk.view.text(Control::Status).rfind("Exported 1 of 1 report, 0 failed", 0), 0u)
        << desk.view.text(Control::Status);
}

TEST(MainFormLogic, GoToSourceLeavesTheTargetDrive) {
    DeskWorld world;
    world.addReport(world.driveA, "a.rep");
    world.addReport(world.driveB, "b.rep");
    Desk desk(world);
    FakeView& view = desk.view;
    desk.selectReports({"a.rep"});

    desk.choose(Control::SrcDrive, world.driveB);
    EXPECT_EQ(view.at(Control::SrcFolder).rows.at(view.at(Control::SrcFolder).openRow).path,
              world.driveB);
    EXPECT_EQ(desk.logic.sourceFolder(), world.driveB);
    EXPECT_THAT(view.at(Control::SrcFiles).entries, ElementsAre("b.rep"));
    EXPECT_THAT(view.selectedEntries(Control::SrcFiles), IsEmpty());

    // GoToSrc moves the target folder to driveB while the drive list goes on showing driveA, so
    // drive and folder disagree from here on.
    desk.click(Control::GoToSrc);
    EXPECT_EQ(desk.logic.targetFolder(), world.driveB);
    EXPECT_EQ(view.selectedText(Control::TargetDrive), world.driveA);
    EXPECT_EQ(desk.logic.jobSpec().target, world.driveB);

    // Choosing the shown drive again opens nothing; another drive opens its current folder.
    desk.choose(Control::TargetDrive, world.driveA);
    EXPECT_EQ(desk.logic.targetFolder(), world.driveB);
    // It takes a real change of drive to get away from the folder GoToSrc had set: going to driveB
    // and back opens the folder current on driveA, which is still driveA itself.
    desk.choose(Control::TargetDrive, world.driveB);
    desk.choose(Control::TargetDrive, world.driveA);
    EXPECT_EQ(desk.logic.targetFolder(), world.driveA);
}

TEST(MainFormLogic, OpeningAFolderRowRefreshesTheReports) {
    DeskWorld world;
    const std::string sub = world.addFolder(DeskWorld::join(world.driveA, "sub"));
    world.addReport(world.driveA, "top.rep");
    world.addReport(sub, "inner.rep");
    Desk desk(world);
    FakeView& view = desk.view;
    desk.selectReports({"top.rep"});
    EXPECT_THAT(rowPaths(view.at(Control::SrcFolder)), ::testing::Contains(sub));

    // Source and target keep separate folders: opening sub as the source leaves the target on
    // driveA, and the reverse holds below.
    desk.openFolder(Control::SrcFolder, sub);
    EXPECT_EQ(desk.logic.sourceFolder(), sub);
    EXPECT_THAT(view.at(Control::SrcFiles).entries, ElementsAre("inner.rep"));
    EXPECT_THAT(view.selectedEntries(Control::SrcFiles), IsEmpty());
    EXPECT_EQ(desk.logic.targetFolder(), world.driveA);

    desk.openFolder(Control::SrcFolder, world.driveA);
    EXPECT_THAT(view.at(Control::SrcFiles).entries, ElementsAre("top.rep"));
    desk.openFolder(Control::TargetFolder, sub);
    EXPECT_EQ(desk.logic.targetFolder(), sub);
    EXPECT_EQ(desk.logic.sourceFolder(), world.driveA);
}

TEST(MainFormLogic, AFolderThatCannotBeOpenedKeepsThePreviousOne) {
    DeskWorld world;
    Desk desk(world);
    // Removed after the window was built, so driveB is still listed and can be chosen; the failure
    // comes when it is opened.
    std::filesystem::remove_all(cli::TempFolder::fromUtf8(world.driveB));

    desk.choose(Control::SrcDrive, world.driveB);
    ASSERT_EQ(world.messages.shown.size(), 1u);
    EXPECT_EQ(world.messages.shown[0].rfind("Cannot open folder \"" + world.driveB + "\": ", 0),
              0u);
    // The user's choice had already moved the list to driveB, so it has to go back, or it would
    // show a drive other than the open folder's.
    EXPECT_EQ(desk.view.selectedText(Control::SrcDrive), world.driveA);
    EXPECT_EQ(desk.logic.sourceFolder(), world.driveA);

    EXPECT_FALSE(desk.logic.openTargetFolder(DeskWorld::join(world.driveA, "missing")));
    EXPECT_EQ(world.messages.shown.size(), 2u);
    EXPECT_EQ(desk.logic.targetFolder(), world.driveA);
}

TEST(MainFormLogic, AJobRunsOnAWorkerAndLogsInOrder) {
    DeskWorld world;
    // An output takes the report's own name, not the file's: stock.rep holds "Stock" and is saved
    // as Stock.txt. Unused.rep is never selected, so it must leave no trace in the log.
    world.addReport(world.driveA, "Sales.rep", {"Sales", {}});
    const std::string stock = world.addReport(world.driveA, "stock.rep", {"Stock", {}});
    world.addReport(world.driveA, "Unused.rep", {"Unused", {}});
    world.processes.processes = {{"busobj.exe", 42, "1000"}};
    Desk desk(world);
    desk.type(Control::UserName, "ann");
    desk.type(Control::PassWord, "secret");
    desk.type(Control::lsCMS, "Typed CMS");
    desk.choose(Control::OutPutFormat, "TXT");
    desk.selectReports({"Sales.rep", "stock.rep"});

    desk.click(Control::Command1);
    // The click returns with the job still in hand; its end is seen when finishRun pumps the
    // posted work.
    EXPECT_TRUE(desk.logic.busy());
    ASSERT_TRUE(desk.finishRun());

    EXPECT_THAT(desk.view.log,
                ElementsAre("Job started at" + dateText(), "Universe login", "Logging to Typed CMS",
                            "Login ok", "Processing: Sales.rep", "Open report file",
                            "Refreshing report", "Calling export routine",
                            "Saving to " + DeskWorld::join(world.driveA, "Sales.txt"),
                            "Processing: stock.rep", "Open report file", "Refreshing report",
                            "Calling export routine",
                            "Saving to " + DeskWorld::join(world.driveA, "Stock.txt"),
                            "Closing Business Objects", "Job finished at" + dateText()));
    const auto logOn = world.scripted.callsOf({"LogOn"});
    ASSERT_EQ(logOn.size(), 1u);
    EXPECT_THAT(logOn[0].args,
                ElementsAre("ann", "secret", "Typed CMS", "secWinAD", "True", "False"));
    const auto opened = world.scripted.callsOf({"OpenDocument"});
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].args[0], stock);
    EXPECT_EQ(world.processes.ended, std::vector<std::uint64_t>{42});
    EXPECT_EQ(desk.view.progress.done, 2);
    EXPECT_EQ(desk.view.progress.total, 2);
    EXPECT_EQ(desk.view.progress.text, "2 of 2 reports");
    // The seconds vary from run to run, so the pattern takes any number.
    EXPECT_TRUE(std::regex_match(desk.view.text(Control::Status),
                                 std::regex("Exported 2 of 2 reports, 0 failed, in \\d+ s")))
        << desk.view.text(Control::Status);
    EXPECT_TRUE(desk.view.at(Control::SrcFiles).enabled);
    EXPECT_EQ(desk.view.finishedRuns, 1);
}

// "Stop after this report" holds for the run it was pressed in only.
TEST(MainFormLogic, ARunningJobCanBeStoppedAfterTheCurrentReport) {
    HeldJob job;
    FakeView& view = job.desk.view;

    ASSERT_TRUE(job.start());
    EXPECT_EQ(view.text(Control::Command1), "Stop after this report");
    EXPECT_EQ(view.text(Control::Status), "Creating reports");
    for (Control control :
         {Control::SrcDrive, Control::SrcFiles, Control::SrcFolder, Control::UserName,
          Control::PassWord, Control::LogonType, Control::lsCMS, Control::OutPutFormat,
          Control::RPOpen, Control::crNewFolder, Control::GoToSrc, Control::Ops,
          Control::TargetDrive, Control::TargetFolder, Control::ApplyPrompts, Control::OpenJob,
          Control::RunOptions, Control::Prefix})
        EXPECT_FALSE(view.at(control).enabled) << desk::controlName(control);
    EXPECT_TRUE(view.at(Control::LogBox).enabled);
    EXPECT_TRUE(view.at(Control::SaveJob).enabled);
    // Progress comes from the worker as posted work, so it has to be pumped for. The total is
    // known while the first report is still held.
    EXPECT_TRUE(view.pumpUntil([&] { return view.progress.total == 2; }));

    // The same button now asks for a stop. The gate opens only after this click, so the request is
    // in place before a.rep ends; the other way round b.rep might already be open.
    job.desk.click(Control::Command1);
    EXPECT_EQ(view.text(Control::Command1), "Stopping after this report");
    EXPECT_FALSE(view.at(Control::Command1).enabled);
    EXPECT_EQ(view.text(Control::Status), "Stopping after this report");
    job.gate.open();
    ASSERT_TRUE(job.desk.finishRun());

    EXPECT_THAT(view.log, ::testing::Not(::testing::Contains("Processing: b.rep")));
    EXPECT_THAT(job.desk.logFrom(view.log.size() - 2),
                ElementsAre("Closing Business Objects", "Job finished at" + dateText()));
    EXPECT_EQ(view.text(Control::Command1), "Start creating reports");
    EXPECT_TRUE(
        std::regex_match(view.text(Control::Status),
                         std::regex("Exported 1 of 2 reports, 0 failed, 1 not run, in \\d+ s")))
        << view.text(Control::Status);
    EXPECT_TRUE(view.at(Control::Command1).enabled);
    EXPECT_TRUE(view.at(Control::SrcFiles).enabled);
    // Prefix was disabled before the run because Ops is off, so the end of the run must not simply
    // enable every control.
    EXPECT_FALSE(view.at(Control::Prefix).enabled);

    // The next Start runs every selected report.
    const std::size_t first = view.log.size();
    // The gate is open by now, so this run is not held. The log goes on growing across runs; first
    // marks where the second begins.
    job.desk.click(Control::Command1);
    ASSERT_TRUE(job.desk.finishRun());
    EXPECT_THAT(job.desk.logFrom(first), ::testing::Contains("Processing: b.rep"));
    EXPECT_TRUE(std::regex_match(view.text(Control::Status),
                                 std::regex("Exported 2 of 2 reports, 0 failed, in \\d+ s")))
        << view.text(Control::Status);
}

TEST(MainFormLogic, ClosingTheWindowDuringAJobWaitsForTheCurrentReport) {
    HeldJob job;
    ASSERT_TRUE(job.start());
    // close() blocks this thread until a.rep is done, so the gate has to be opened from another
    // one. The delay lets close() ask for the stop first; with the gate open earlier, b.rep might
    // be opened too.
    std::thread later([&job] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        job.gate.open();
    });
    job.desk.logic.close();
    later.join();
    EXPECT_EQ(job.world.scripted.callsOf({"OpenDocument"}).size(), 1u);
}

TEST(MainFormLogic, TheSettingsOfAJobAreTakenWhenItStarts) {
    HeldJob job;
    ASSERT_TRUE(job.start());
    // The field changes while the run holds; the run keeps what it started with.
    job.desk.choose(Control::OutPutFormat, "PDF");
    job.gate.open();
    ASSERT_TRUE(job.desk.finishRun());
    // Two Excel exports, one for each report, show the default format the run started with. The
    // format list is disabled for the user during a run, but the fake can still change it, which
    // proves that the run does not read it again.
    EXPECT_EQ(job.world.scripted.callsOf({"ExportAsExcel"}).size(), 2u);
    EXPECT_THAT(job.world.scripted.callsOf({"ExportPdf"}), IsEmpty());
}

TEST(MainFormLogic, ATimedOutReportShowsInTheLogAndTheSummary) {
    DeskWorld world;
    world.addReport(world.driveA, "a.rep", {"A", {}});
    world.addReport(world.driveA, "b.rep", {"B", {}});
    world.processes.processes = {{"busobj.exe", 42, "1000"}};
    // The first refresh hangs until the report application's process is ended.
    std::counting_semaphore<100> ended{0};
    // The job calls the hook from its own thread, hence the atomic counter. Only the first refresh
    // waits, and for at most 10 s, so a process that is never ended cannot block the test for
    // good.
    std::atomic<int> refreshes = 0;
    world.scripted.beforeCall = [&](const support::ScriptedCall& call) {
        if (call.operation == "RefreshDocument" && refreshes++ == 0)
            (void)ended.try_acquire_for(std::chrono::seconds(10));
    };
    // The chain under test: after the 1 s timeout process 42 is ended, this releases the
    // semaphore, and the hanging refresh of a.rep returns.
    world.processes.onEnd = [&](const env::ProcessInfo&) { ended.release(); };
    Desk desk(world);
    desk.choose(Control::LogonType, "FreehandSQL");
    desk.selectReports({"a.rep", "b.rep"});
    desk.view.runOptionsEdit = [](FakeWindow& dialog) {
        dialog.setNumber(Control::ReportTimeout, 1);
        // With a retry, the next refresh, which does not hang, could let a.rep succeed after all.
        dialog.setNumber(Control::Retries, 0);
    };
    desk.click(Control::RunOptions);

    desk.click(Control::Command1);
    ASSERT_TRUE(desk.finishRun());

    const auto& lines = desk.view.log;
    const auto timedOut =
        std::find(lines.begin(), lines.end(), "Timed out after 1 s while refreshing");
    ASSERT_NE(timedOut, lines.end());
    EXPECT_EQ(*(timedOut + 1), "Error while processing " + DeskWorld::join(world.driveA, "a.rep"));
    EXPECT_THAT(lines, ::testing::Contains("Saving to " + DeskWorld::join(world.driveA, "B.xls")));
    EXPECT_TRUE(std::regex_match(
        desk.view.text(Control::Status),
        std::regex("Exported 1 of 2 reports, 1 failed, in \\d+ s; failed: a\\.rep")))
        << desk.view.text(Control::Status);
    EXPECT_EQ(desk.view.at(Control::Status).toolTip,
              DeskWorld::join(world.driveA, "a.rep") + ": Timed out after 1 s while refreshing");
}

// The status line names the first failed reports and counts the rest; its tool tip names
// each with its reason, until the next run starts.
TEST(MainFormLogic, TheStatusLineNamesTheFailedReports) {
    DeskWorld world;
    const std::vector<std::string> names{"a.rep", "b.rep", "c.rep", "d.rep", "e.rep", "f.rep"};
    for (const std::string& name : names)
        world.addReport(world.driveA, name, {name.substr(0, 1), {}});
    for (const char* name : {"a.rep", "c.rep", "d.rep", "e.rep", "f.rep"})
        world.scripted.addFailure(
            {"OpenDocument", "Damaged file", 1000, DeskWorld::join(world.driveA, name), 0, 0});
    Desk desk(world);
    desk.choose(Control::LogonType, "FreehandSQL");
    desk.selectReports(names);

    desk.click(Control::Command1);
    ASSERT_TRUE(desk.finishRun());

    const std::string status = desk.view.text(Control::Status);
    // Three names are spelled out, so five failures leave "and 2 more".
    EXPECT_TRUE(std::regex_match(
        status, std::regex("Exported 1 of 6 reports, 5 failed, in \\d+ s; failed: a\\.rep, "
                           "c\\.rep, d\\.rep and 2 more")))
        << status;
    std::vector<std::string> tips;
    std::istringstream lines(desk.view.at(Control::Status).toolTip);
    for (std::string line; std::getline(lines, line);)
        tips.push_back(line);
    ASSERT_EQ(tips.size(), 5u) << desk.view.at(Control::Status).toolTip;
    // The tips come in the order of the reports with b.rep missing: tip 0 is a.rep, tip 1 is
    // names[2], c.rep, and tip 4 is names[5], f.rep.
    for (std::size_t i = 0; i < tips.size(); ++i)
        EXPECT_THAT(tips[i], ::testing::StartsWith(
                                 DeskWorld::join(world.driveA, i == 0 ? "a.rep" : names[i + 1]) +
                                 ": No report document is open (Damaged file)"));

    // The tip is gone as soon as the click returns, before any result of the second run is shown.
    // finishRun then sees that run through before the Desk goes.
    desk.click(Control::Command1);
    EXPECT_EQ(desk.view.at(Control::Status).toolTip, "");
    ASSERT_TRUE(desk.finishRun());
}

TEST(MainFormLogic, TheRunOptionsBurstAndNameTheReportsWithTheirDates) {
    DeskWorld world;
    // Only a.rep asks prompts, so it is the one that the burst splits: two values make two runs,
    // and b.rep adds one, which gives the three counted at the end.
    world.addReport(world.driveA, "a.rep", {"Sales", {{"Region", "", true}, {"From", "", true}}});
    world.addReport(world.driveA, "b.rep", {"Stock", {}});
    Desk desk(world);
    desk.choose(Control::LogonType, "FreehandSQL");
    desk.selectReports({"a.rep", "b.rep"});
    // Dates are reckoned from 1 March 2008: {prev-month} becomes 2008-02, and {yesterday} below
    // becomes 2008-02-29, as 2008 is a leap year.
    desk.logic.promptTable().preset("From", "{prev-month}");
    desk.click(Control::ApplyPrompts);
    std::string help;
    desk.view.runOptionsEdit = [&help](FakeWindow& dialog) {
        help = dialog.text(Control::DateTokenHelp);
        dialog.setText(Control::NameTemplate, "{name} {prompt:Region} {yesterday}");
        dialog.setText(Control::BurstPrompt, "Region");
        dialog.setText(Control::BurstValues, "North,South");
    };
    desk.click(Control::RunOptions);
    EXPECT_NE(help.find("{prev-month-start}"), std::string::npos) << help;
    EXPECT_NE(help.find("{{"), std::string::npos) << help;

    desk.click(Control::Command1);
    ASSERT_TRUE(desk.finishRun());

    const auto& lines = desk.view.log;
    for (const char* value : {"North", "South"}) {
        const auto processing =
            std::find(lines.begin(), lines.end(), std::string("Processing: a.rep [") + value + "]");
        ASSERT_NE(processing, lines.end()) << value;
        // The four lines after the Processing line. Region takes the burst's value, From the
        // preset with its token replaced.
        EXPECT_THAT(std::vector<std::string>(processing + 1, processing + 5),
                    ElementsAre("Open report file", "Setting prompts",
                                "Set prompt Region to " + std::string(value),
                                "Set prompt From to 2008-02"));
        EXPECT_THAT(lines,
                    ::testing::Contains(
                        "Saving to " + DeskWorld::join(world.driveA, std::string("Sales ") + value +
                                                                         " 2008-02-29.xls")));
    }
    // The other report asks no prompt "Region", so the template cannot name its output.
    const auto other = std::find(lines.begin(), lines.end(), "Processing: b.rep");
    ASSERT_NE(other, lines.end());
    EXPECT_THAT(std::vector<std::string>(other + 1, lines.end()),
                ::testing::Contains("The name template \"{name} {prompt:Region} {yesterday}\" "
                                    "cannot name the output: {prompt:Region} names a prompt the "
                                    "report does not have"));
    EXPECT_EQ(desk.view.text(Control::Status).rfind("Exported 2 of 3 reports, 1 failed", 0), 0u)
        << desk.view.text(Control::Status);
}

TEST(MainFormLogic, AnUnknownTokenOrABurstWithoutValuesIsAMessageAtStart) {
    DeskWorld world;
    world.addReport(world.driveA, "a.rep", {"Sales", {{"Region", "", true}}});
    Desk desk(world);
    desk.choose(Control::LogonType, "FreehandSQL");
    desk.selectReports({"a.rep"});
    // A single brace opens a token, so {North} is looked up, not found, and refused at Start with
    // a message and no run.
    desk.logic.promptTable().preset("Region", "{North}");
    desk.click(Control::Command1);
    // Doubled braces stand for the plain text {North}, so this value passes and the second Start
    // gets as far as the burst.
    desk.logic.promptTable().preset("Region", "{{North}}");
    desk.view.runOptionsEdit = [](FakeWindow& dialog) {
        dialog.setText(Control::BurstPrompt, "Region");
    };
    desk.click(Control::RunOptions);
    desk.click(Control::Command1);

    EXPECT_THAT(world.messages.shown,
                ElementsAre("The value \"{North}\" of the prompt \"Region\" cannot be used: "
                            "{North} is no known token; write \"{{\" and \"}}\" for braces",
                            "The burst of the prompt \"Region\" has no values: give "
                            "NAME=V1,V2,... or NAME=@FILE"));
    // Neither click started a job: there is no log line, and no finishRun is needed.
    EXPECT_THAT(desk.view.log, IsEmpty());
}
