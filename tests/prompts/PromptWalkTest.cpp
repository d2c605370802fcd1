/*
 * Drives WalkThruFiles over scripted reports and checks the names it returns, its log, the
 * document calls and the processes it ends. A walk logs on first, then opens each selected report
 * in list order, adds its prompts to the shared table and closes it, and finally ends the Business
 * Objects process. Failures along the way are logged and do not stop the later steps. The prompt
 * table outlives a walk, so a later walk returns just the names that are new to it.
 */
#include "prompts/PromptWalk.h"

#include "env/PathJoin.h"
#include "log/MemoryLog.h"
#include "logon/LogonFakes.h"
#include "support/FakeProcessTable.h"
#include "support/ScriptedWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

namespace vantrel::prompts {
namespace {

// A report's full path in the source folder, joined as the walk joins it.
std::string report(const std::string& name) {
    return env::joinPath("/reports", name);
}

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using vantrel::support::FakeLogonSettings;
using vantrel::support::FakeProcessTable;
using vantrel::support::FakePromptReaderSettings;
using vantrel::support::ScriptedCall;
using vantrel::support::ScriptedDocument;
using vantrel::support::ScriptedFactory;
using vantrel::support::ScriptedFailure;
using vantrel::support::ScriptedWorld;

// The document calls expected when both reports selected by default open. CloseDocument carries no
// arguments, so its place in the sequence is what ties it to a report.
const std::vector<ScriptedCall> kSalesAndStockOpenedAndClosed = {
    {"OpenDocument", {report("Sales.rep")}},
    {"CloseDocument", {}},
    {"OpenDocument", {report("Stock.rep")}},
    {"CloseDocument", {}},
};

// The main window's source file list as (name, selected) pairs.
struct FakeSelection : ReportSelection {
    // Must match the folder used by report(), since the world knows its documents by full path.
    std::string folder = "/reports";
    std::vector<std::pair<std::string, bool>> entries;

    std::string sourceFolder() override { return folder; }
    std::size_t entryCount() override { return entries.size(); }
    std::string entryName(std::size_t index) override { return entries.at(index).first; }
    bool entrySelected(std::size_t index) override { return entries.at(index).second; }
};

// Sets up three reports with overlapping prompts, of which Sales.rep and Stock.rep are selected.
// Tests change the selection or script failures first, then call walk().
class PromptWalkTest : public ::testing::Test {
protected:
    // The flag on each variable decides whether the walk takes it as a prompt: "Total" has false
    // and never shows up in the results. "Year" is in all three reports, which lets the tests see
    // under which one it is read.
    PromptWalkTest() {
        world.addDocument(
            report("Sales.rep"),
            ScriptedDocument{
                "Sales", {{"Enter region:", "", true}, {"Total", "", false}, {"Year", "", true}}});
        world.addDocument(report("Stock.rep"),
                          ScriptedDocument{"Stock", {{"Year", "", true}, {"Product", "", true}}});
        world.addDocument(report("Staff.rep"),
                          ScriptedDocument{"Staff", {{"Year", "", true}, {"Team", "", true}}});
        selection.entries = {{"Sales.rep", true}, {"Staff.rep", false}, {"Stock.rep", true}};
        // Two processes that differ in name and id but share the last field, so ending 41 alone
        // shows that the name matters.
        processes.processes = {{"busobj.exe", 41, "1000"}, {"bash", 42, "1000"}};
    }

    // Clears the log, the recorded calls and the list of ended processes, so expectations cover a
    // single walk. The prompt table keeps its names and values, and scripted documents and
    // failures stay in force.
    std::vector<std::string> walk() {
        log = log::MemoryLog{};
        world.clearCalls();
        processes.ended.clear();
        return walker.WalkThruFiles();
    }
    // Scripts a failure for chosen calls of one operation. In the tests below, onCall 2 with times
    // 0 fails the second call alone, while onCall 0 with times 1 fails just the first.
    void fail(const std::string& operation, const std::string& description, int onCall, int times) {
        ScriptedFailure failure;
        failure.operation = operation;
        failure.description = description;
        failure.onCall = onCall;
        failure.times = times;
        world.addFailure(failure);
    }
    // Leaves out the logon and variable calls, so a test can compare the open and close order by
    // itself.
    std::vector<ScriptedCall> documentCalls() const {
        return world.callsOf({"OpenDocument", "CloseDocument"});
    }

    // Declaration order matters: members are initialised from top to bottom, so world must come
    // before factory, and walker must come last because it is built from the members above it.
    ScriptedWorld world;
    ScriptedFactory factory{world};
    std::shared_ptr<reportapp::ReportApplication> BOApp;
    FakePromptReaderSettings reader;
    FakeLogonSettings mainWindow;
    FakeSelection selection;
    Prompts prompts;
    FakeProcessTable processes;
    log::MemoryLog log;
    PromptWalk walker{factory, BOApp, reader, mainWindow, selection, prompts, processes, log};
};

TEST_F(PromptWalkTest, ASharedPromptIsReadOnceUnderTheFirstReportThatHasIt) {
    EXPECT_THAT(walk(), ElementsAre("Enter region:", "Year", "Product"));

    EXPECT_THAT(log.lines(), ElementsAre("Universe login", "Login ok", "Processing: Sales.rep",
                                         "Reading prompt: Enter region:", "Reading prompt: Year",
                                         "Processing: Stock.rep", "Reading prompt: Product",
                                         "Closing Business Objects"));
    EXPECT_EQ(documentCalls(), kSalesAndStockOpenedAndClosed);
    // Sales.rep brings "Enter region:" and "Year", and Stock.rep adds "Product" alone, as "Year"
    // is already in the table: three entries from four prompt variables.
    EXPECT_EQ(prompts.usedCount(), 3u);
    EXPECT_THAT(processes.ended, ElementsAre(41u));
    EXPECT_EQ(walker.loginOutcome(), logon::LoginOutcome::LoggedOn);
}

TEST_F(PromptWalkTest, ASecondWalkListsOnlyTheNamesNewToTheTable) {
    walk();
    // This also writes a line to the log, which the next walk() clears before the expectations
    // look at it.
    prompts.setValue("Year", "2007", log);

    EXPECT_THAT(walk(), IsEmpty());
    EXPECT_THAT(log.lines(), ElementsAre("Universe login", "Login ok", "Processing: Sales.rep",
                                         "Processing: Stock.rep", "Closing Business Objects"));

    // Selects Staff.rep, which sits between the other two. Its "Year" is already known, so "Team"
    // is the one new name, and the reports are still processed in list order.
    selection.entries[1].second = true;
    EXPECT_THAT(walk(), ElementsAre("Team"));
    EXPECT_THAT(log.lines(), ElementsAre("Universe login", "Login ok", "Processing: Sales.rep",
                                         "Processing: Staff.rep", "Reading prompt: Team",
                                         "Processing: Stock.rep", "Closing Business Objects"));
    // Meeting a known name again leaves its stored value alone.
    EXPECT_EQ(prompts.valueOf("Year"), "2007");
    EXPECT_EQ(world.callsOf({"Create"}).size(), 1u); // each walk creates its own application
}

// The refusal shows up in the log and in loginOutcome(), but the walk still tries every selected
// report with the application that was created.
TEST_F(PromptWalkTest, ARefusedLogonDoesNotStopTheWalk) {
    world.failAlways("LogOn", "Bad credentials");

    EXPECT_THAT(walk(), ElementsAre("Enter region:", "Year", "Product"));
    EXPECT_THAT(log.lines(), ElementsAre("Universe login", "Login failed", "Processing: Sales.rep",
                                         "Reading prompt: Enter region:", "Reading prompt: Year",
                                         "Processing: Stock.rep", "Reading prompt: Product",
                                         "Closing Business Objects"));
    EXPECT_EQ(walker.loginOutcome(), logon::LoginOutcome::Refused);
    EXPECT_THAT(processes.ended, ElementsAre(41u));
}

TEST_F(PromptWalkTest, AReportThatCannotBeOpenedIsDescribedAndTheWalkGoesOn) {
    // No document was added to the world under this name, so opening it fails. Placing it first
    // shows that the reports after it are still read.
    selection.entries.insert(selection.entries.begin(), {"Gone.rep", true});

    EXPECT_THAT(walk(), ElementsAre("Enter region:", "Year", "Product"));
    EXPECT_THAT(log.lines(), ElementsAre("Universe login", "Login ok", "Processing: Gone.rep",
                                         "Cannot open " + report("Gone.rep"),
                                         "Processing: Sales.rep", "Reading prompt: Enter region:",
                                         "Reading prompt: Year", "Processing: Stock.rep",
                                         "Reading prompt: Product", "Closing Business Objects"));
    // Only the documents that were opened are closed.
    EXPECT_THAT(documentCalls(), ElementsAre(ScriptedCall{"OpenDocument", {report("Gone.rep")}},
                                             ScriptedCall{"OpenDocument", {report("Sales.rep")}},
                                             ScriptedCall{"CloseDocument", {}},
                                             ScriptedCall{"OpenDocument", {report("Stock.rep")}},
                                             ScriptedCall{"CloseDocument", {}}));
}

TEST_F(PromptWalkTest, AReportWhoseVariablesFailKeepsTheNamesReadBeforeAndIsClosed) {
    // The second name read falls within Sales.rep, after "Enter region:" has been stored. The rest
    // of that report is skipped, but its document is still closed.
    fail("VariableName", "Variable not available", 2, 0);

    // Sales.rep's "Year" is never read, so Stock.rep brings it in.
    EXPECT_THAT(walk(), ElementsAre("Enter region:", "Year", "Product"));
    EXPECT_THAT(log.lines(), ElementsAre("Universe login", "Login ok", "Processing: Sales.rep",
                                         "Reading prompt: Enter region:", "Variable not available",
                                         "Processing: Stock.rep", "Reading prompt: Year",
                                         "Reading prompt: Product", "Closing Business Objects"));
    EXPECT_EQ(documentCalls(), kSalesAndStockOpenedAndClosed);
}

TEST_F(PromptWalkTest, AFailingCloseIsDescribedOnceForItsReport) {
    // Fails the close of Sales.rep alone. Its prompts have been read by then, and Stock.rep is
    // still opened, read and closed without a further message.
    fail("CloseDocument", "Document is busy", 0, 1);

    walk();
    EXPECT_THAT(log.lines(), ElementsAre("Universe login", "Login ok", "Processing: Sales.rep",
                                         "Reading prompt: Enter region:", "Reading prompt: Year",
                                         "Document is busy", "Processing: Stock.rep",
                                         "Reading prompt: Product", "Closing Business Objects"));
}

// The logon does not depend on the selection: it runs, and the process is ended, even when there
// is no report to open.
TEST_F(PromptWalkTest, WithNoReportSelectedOnlyTheLogonAndTheClosingAreLogged) {
    for (auto& entry : selection.entries)
        entry.second = false;

    EXPECT_THAT(walk(), IsEmpty());
    EXPECT_THAT(log.lines(), ElementsAre("Universe login", "Login ok", "Closing Business Objects"));
    EXPECT_THAT(documentCalls(), IsEmpty());
    EXPECT_THAT(processes.ended, ElementsAre(41u));
}

TEST_F(PromptWalkTest, WithoutAReportApplicationEachReportFailsAndTheProcessesStillEnd) {
    world.failAlways("Create", "Class not registered");

    EXPECT_THAT(walk(), IsEmpty());
    // With no application the walk writes its own message with the path in quotes, so each report
    // gets a line although no document can be opened.
    EXPECT_THAT(
        log.lines(),
        ElementsAre(
            "Could not start the report application: Class not registered", "Login failed",
            "Processing: Sales.rep",
            "Cannot open \"" + report("Sales.rep") + "\": the report application is not running",
            "Processing: Stock.rep",
            "Cannot open \"" + report("Stock.rep") + "\": the report application is not running",
            "Closing Business Objects"));
    EXPECT_EQ(walker.loginOutcome(), logon::LoginOutcome::NoApplication);
    EXPECT_THAT(processes.ended, ElementsAre(41u));
}

} // namespace
} // namespace vantrel::prompts
