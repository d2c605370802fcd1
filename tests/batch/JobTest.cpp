/*
 * Runs whole jobs through runJob against a scripted report application and checks the outcome, the
 * log lines and the calls the application received. The fixture ties the world, its factory, a
 * two-moment clock, a fake process table and a memory log into one run; a test first changes the
 * spec or scripts failures and then calls run or result. Tests with several workers or a stop from
 * another thread use the world's beforeCall to hold a call at a chosen point, so the order of
 * events is set by the test. Their waits are bounded, so a missed signal fails a check instead of
 * hanging.
 */
#include "batch/RunJob.h"
#include "support/UniqueFolder.h"

#include "batch/GeneralDateText.h"
#include "env/FolderPath.h"
#include "env/PathJoin.h"
#include "log/MemoryLog.h"
#include "reportapp/ReportError.h"
#include "support/FakeProcessTable.h"
#include "support/FixedClock.h"
#include "support/ScriptedWorld.h"

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace vantrel::batch {
namespace {

using namespace std::chrono_literals;
using support::ScriptedCall;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The job's first and last lines at the fixture's two moments, in the user's date format.
const std::string kStarted = "Job started at" + GeneralDateText({2007, 9, 6, 14, 5, 9});
const std::string kFinished = "Job finished at" + GeneralDateText({2007, 9, 6, 14, 6, 0});

std::string source(const std::string& name) {
    return env::joinPath("/src", name);
}

// The job makes its target a full path: on Windows "/out" is on the current drive.
std::string output(const std::string& name) {
    return env::joinPath(env::absoluteFolder("/out"), name);
}

class JobTest : public ::testing::Test {
protected:
    JobTest() {
        m_world.addDocument(source("Sales.rep"), {"Sales", {}});
        m_world.addDocument(source("Stock.rep"), {"Stock", {}});
        m_spec.user = "ann";
        m_spec.cms = "CMS1";
        m_spec.source = "/src";
        m_spec.target = "/out";
        m_spec.format = OutputFormat::TXT;
        m_spec.checkOutputs = false;
        // Given in the opposite of the folder's order on purpose: the job runs Sales.rep first, so
        // the tests below see the sorting at work.
        m_spec.reports = std::vector<std::string>{"Stock.rep", "Sales.rep"};
        // The same program under two owners and in two spellings. The closing step may end process
        // 7 and must leave process 8 alone.
        m_processes.processes = {{"busobj.exe", 7, "1000"}, {"BUSOBJ.EXE", 8, "1001"}};
    }

    JobOutcome run(JobObserver* observer = nullptr) { return result(observer).outcome; }
    // Runs one job to its end. A missing observer is replaced by one that does nothing, and a log
    // passed in takes the place of the fixture's, which keeps the lines of a second run apart from
    // those of the first.
    JobResult result(JobObserver* observer = nullptr, JobStopper* stopper = nullptr,
                     log::MemoryLog* log = nullptr) {
        JobObserver none;
        JobServices services{m_factory,          m_processes,    m_clock,
                             log ? *log : m_log, {"s3cret", ""}, stopper};
        return runJob(m_spec, services, observer ? *observer : none);
    }

    support::ScriptedWorld m_world;
    // Built from m_world, so it must stay declared after it: members are set up in the order of
    // their declaration.
    support::ScriptedFactory m_factory{m_world};
    JobSpec m_spec;
    // The first moment dates the job's first line and the second its last, which is what kStarted
    // and kFinished expect.
    support::FixedClock m_clock{{2007, 9, 6, 14, 5, 9}, {2007, 9, 6, 14, 6, 0}};
    support::FakeProcessTable m_processes;
    log::MemoryLog m_log;
};

TEST_F(JobTest, UniverseLogonWithTwoReports) {
    EXPECT_EQ(run(), JobOutcome::AllExported);

    EXPECT_THAT(m_log.lines(), ElementsAreArray(std::vector<std::string>{
                                   kStarted, "Universe login", "Logging to CMS1", "Login ok",
                                   "Processing: Sales.rep", "Open report file", "Refreshing report",
                                   "Calling export routine", "Saving to " + output("Sales.txt"),
                                   "Processing: Stock.rep", "Open report file", "Refreshing report",
                                   "Calling export routine", "Saving to " + output("Stock.txt"),
                                   "Closing Business Objects", kFinished}));
    // The order matters as much as the arguments: the property is set before the logon, and no
    // report is opened until the logon is through.
    EXPECT_THAT(
        m_world.callsOf({"Create", "AppProperty5", "LogOn", "OpenDocument"}),
        ElementsAre(ScriptedCall{"Create", {}}, ScriptedCall{"AppProperty5", {"False"}},
                    ScriptedCall{"LogOn", {"ann", "s3cret", "CMS1", "secWinAD", "True", "False"}},
                    ScriptedCall{"OpenDocument", {source("Sales.rep")}},
                    ScriptedCall{"OpenDocument", {source("Stock.rep")}}));
    // Only the current user's report application is ended.
    EXPECT_THAT(m_processes.ended, ElementsAre(7u));
}

// The first report of the folder keeps its output; a later one of the same name fails and
// says which report wrote the file, and its export is never called. An output whose export
// failed was not written, so a later report may write it.
TEST_F(JobTest, AReportNeverReplacesAnOutputWrittenEarlierInTheJob) {
    // Sales.rep and Sales2.rep both hold a document named Sales, and Sales3.rep and Sales4.rep one
    // named Stock, so each pair aims at one output file.
    m_world.addDocument(source("Sales2.rep"), {"Sales", {}});
    m_world.addDocument(source("Sales3.rep"), {"Stock", {}});
    m_world.addDocument(source("Sales4.rep"), {"Stock", {}});
    support::ScriptedFailure diskFull;
    diskFull.operation = "ExportAsText";
    diskFull.description = "Disk full";
    // The first export call is that of Sales.rep. Sales2.rep is refused before its export, so the
    // second call is that of Sales3.rep, which fails, and the third is that of Sales4.rep, which
    // may write Stock.txt.
    diskFull.onCall = 2;
    m_world.addFailure(diskFull);
    m_spec.reports =
        std::vector<std::string>{"Sales4.rep", "Sales3.rep", "Sales2.rep", "Sales.rep"};

    EXPECT_EQ(run(), JobOutcome::SomeFailed);

    const std::string sales = output("Sales.txt");
    const std::string stock = output("Stock.txt");
    const std::vector<std::string>& lines = m_log.lines();
    const auto copy = std::find(lines.begin(), lines.end(), "Processing: Sales2.rep");
    // Stops the test if the line is missing, because the range below is counted from it.
    ASSERT_NE(copy, lines.end());
    EXPECT_THAT(std::vector<std::string>(copy, copy + 7),
                ElementsAre("Processing: Sales2.rep", "Open report file", "Refreshing report",
                            "Calling export routine", "Saving to " + sales,
                            "Not saved: \"" + sales + "\" was already written in this job by \"" +
                                source("Sales.rep") + "\"",
                            "Error while processing " + source("Sales2.rep")));
    EXPECT_THAT(m_world.callsOf({"ExportAsText"}),
                ElementsAre(ScriptedCall{"ExportAsText", {sales}},
                            ScriptedCall{"ExportAsText", {stock}},
                            ScriptedCall{"ExportAsText", {stock}}));
    // Just the two closing lines follow, so Sales4.rep ended without an error line.
    EXPECT_EQ(lines[lines.size() - 3], "Saving to " + stock);
}

TEST_F(JobTest, FreehandSqlMakesNoLogonCall) {
    m_spec.logon = LogonType::FreehandSQL;
    m_spec.reports = std::vector<std::string>{"Sales.rep"};

    EXPECT_EQ(run(), JobOutcome::AllExported);

    EXPECT_THAT(m_log.lines(),
                ElementsAreArray(std::vector<std::string>{
                    kStarted, "Standalone mode", "Login ok", "Processing: Sales.rep",
                    "Open report file", "Refreshing report", "Calling export routine",
                    "Saving to " + output("Sales.txt"), "Closing Business Objects", kFinished}));
    EXPECT_THAT(m_world.callsOf({"LogOn"}), IsEmpty());
}

TEST_F(JobTest, ARefusedLogonEndsTheJobAfterLoginFailed) {
    m_world.failAlways("LogOn", "Invalid credentials");
    const JobResult refused = result();
    EXPECT_EQ(refused.outcome, JobOutcome::CouldNotRun);
    EXPECT_EQ(refused.exitStatus(), kExitCouldNotRun);
    EXPECT_EQ(refused.error, "The logon was refused: Invalid credentials");
    // A refused logon ends the log here: there is no closing step and no finishing line, and the
    // process table is not even listed.
    EXPECT_THAT(m_log.lines(),
                ElementsAre(kStarted, "Universe login", "Logging to CMS1", "Login failed"));
    EXPECT_THAT(m_world.callsOf({"OpenDocument"}), IsEmpty());
    EXPECT_EQ(m_processes.listings, 0);
}

// With several workers each logs on, and a logon refused to any of them ends the job as a
// refused logon does, the log showing one logon.
TEST_F(JobTest, ALogonRefusedToAnyWorkerEndsTheJobAfterLoginFailed) {
    struct RefusedCase {
        int jobs;
        int refusedLogon;
    };
    // The last case has three workers for two reports, and a refusal of the third logon still ends
    // the job.
    for (const RefusedCase c : {RefusedCase{2, 1}, RefusedCase{2, 2}, RefusedCase{3, 3}}) {
        SCOPED_TRACE(c.refusedLogon);
        // A new world for each case starts the count of logons afresh, so refusedLogon means the
        // same logon each time.
        support::ScriptedWorld world;
        support::ScriptedFactory factory{world};
        world.addFailure({"LogOn", "Invalid credentials", 1000, std::nullopt, c.refusedLogon, 0});
        m_spec.jobs = c.jobs;
        log::MemoryLog log;
        JobObserver none;
        JobServices services{factory, m_processes, m_clock, log, {"s3cret", ""}};
        EXPECT_EQ(runJob(m_spec, services, none).outcome, JobOutcome::CouldNotRun);
        ASSERT_EQ(log.lines().size(), 4u);
        // The first line is left out because it carries the start time, and the cases share one
        // clock that has moved on since the first run.
        EXPECT_THAT(std::vector<std::string>(log.lines().begin() + 1, log.lines().end()),
                    ElementsAre("Universe login", "Logging to CMS1", "Login failed"));
        EXPECT_THAT(world.callsOf({"OpenDocument"}), IsEmpty());
    }
}

// Reports that workers end out of order still reach the log, the observer and the result in
// the folder's order, and the first report of a name keeps its output even when a later one
// is ready to save first: the job reads as a serial one.
TEST_F(JobTest, WorkersLogAndSaveAsASerialJobDoes) {
    m_world.addDocument(source("Sales2.rep"), {"Sales", {}});
    m_world.addDocument(source("Stock2.rep"), {"Stock2", {}});
    m_spec.reports = std::vector<std::string>{"Stock2.rep", "Stock.rep", "Sales2.rep", "Sales.rep"};
    // This run, with no hook set yet, gives the lines and outcomes that the run with workers must
    // match.
    const JobResult serial = result();
    const std::vector<std::string> serialLines = m_log.lines();

    // The first report's refresh waits until the last report has saved.
    std::mutex mutex;
    std::condition_variable changed;
    // RefreshDocument does not say which report it belongs to. The thread that opened Sales.rep is
    // remembered instead, and a refresh on that thread is the one to hold.
    std::optional<std::thread::id> first;
    bool lastSaved = false;
    m_world.beforeCall = [&](const ScriptedCall& call) {
        std::unique_lock lock(mutex);
        if (call.operation == "OpenDocument" && call.args.at(0) == source("Sales.rep")) {
            first = std::this_thread::get_id();
        } else if (call.operation == "ExportAsText" && call.args.at(0) == output("Stock2.txt")) {
            // Set just before the export of Stock2.rep is called, which shows that the last report
            // got as far as saving while the first was still refreshing.
            lastSaved = true;
            changed.notify_all();
        } else if (call.operation == "RefreshDocument" && first == std::this_thread::get_id()) {
            // Waiting gives up the mutex, so the other workers' calls can pass through this hook
            // meanwhile. After ten seconds it goes on anyway, and the check of lastSaved then
            // fails.
            changed.wait_for(lock, 10s, [&] { return lastSaved; });
        }
    };
    // One worker for each report, so Stock2.rep can be exported while Sales.rep is held back.
    m_spec.jobs = 4;
    log::MemoryLog log;
    const JobResult parallel = result(nullptr, nullptr, &log);

    EXPECT_TRUE(lastSaved);
    EXPECT_EQ(parallel.outcome, serial.outcome);
    ASSERT_EQ(log.lines().size(), serialLines.size());
    // The first and last lines carry the time, which differs between the two runs on the same
    // clock; the lines between must be equal.
    EXPECT_EQ(std::vector<std::string>(log.lines().begin() + 1, log.lines().end() - 1),
              std::vector<std::string>(serialLines.begin() + 1, serialLines.end() - 1));
    EXPECT_THAT(serialLines, ::testing::Contains("Not saved: \"" + output("Sales.txt") +
                                                 "\" was already written in this job by \"" +
                                                 source("Sales.rep") + "\""));
    ASSERT_EQ(parallel.reports.size(), serial.reports.size());
    for (std::size_t i = 0; i < serial.reports.size(); ++i) {
        EXPECT_EQ(parallel.reports[i].path, serial.reports[i].path);
        EXPECT_EQ(parallel.reports[i].status, serial.reports[i].status);
        EXPECT_EQ(parallel.reports[i].output, serial.reports[i].output);
        EXPECT_EQ(parallel.reports[i].error, serial.reports[i].error);
    }
    // One logon from the serial run and one from each of the four workers.
    EXPECT_THAT(m_world.callsOf({"LogOn"}), ::testing::SizeIs(1 + 4));
}

// A stop reaches every worker: the reports under way are abandoned and no other starts.
TEST_F(JobTest, AStopAbandonsTheReportOfEveryWorkerAndStartsNoOther) {
    m_world.addDocument(source("Sales2.rep"), {"Sales2", {}});
    m_world.addDocument(source("Stock2.rep"), {"Stock2", {}});
    m_spec.reports = std::vector<std::string>{"Stock2.rep", "Stock.rep", "Sales2.rep", "Sales.rep"};
    m_spec.jobs = 2;
    JobStopper stopper;
    // Both workers are refreshing when the stop comes.
    std::mutex mutex;
    std::condition_variable changed;
    int refreshing = 0;
    // The first worker to refresh waits with the count at 1, and the second raises it to 2.
    // Whichever then goes on first finds 2, raises it to 3 and asks for the stop, so the other
    // finds 3 and does not ask again. The wait tests for 2 or more because the count may already
    // be 3 when a worker wakes. If a second worker never comes, no stop is asked for and the
    // outcome check fails.
    m_world.beforeCall = [&](const ScriptedCall& call) {
        if (call.operation != "RefreshDocument")
            return;
        std::unique_lock lock(mutex);
        ++refreshing;
        changed.notify_all();
        changed.wait_for(lock, 10s, [&] { return refreshing >= 2; });
        if (refreshing == 2) {
            ++refreshing;
            stopper.requestStop("SIGTERM");
        }
    };

    const JobResult stopped = result(nullptr, &stopper);
    EXPECT_EQ(stopped.outcome, JobOutcome::Stopped);
    EXPECT_THAT(m_world.callsOf({"OpenDocument"}), ::testing::SizeIs(2));
    ASSERT_EQ(stopped.reports.size(), 4u);
    // The two reports under way are the first two of the folder's order; they count as failed with
    // the stop as their error, while the two that never started count as not run.
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(stopped.reports[i].status, ReportStatus::Failed);
        EXPECT_EQ(stopped.reports[i].error, "Stopped by SIGTERM");
    }
    EXPECT_EQ(stopped.count(ReportStatus::NotRun), 2u);
    const std::vector<std::string>& lines = m_log.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "The export was stopped"), 2);
    EXPECT_EQ(lines[lines.size() - 3], "Job stopped by SIGTERM");
}

TEST_F(JobTest, EverySelectedReportFailing) {
    // The world holds no documents under this folder, so each opening fails.
    m_spec.source = "/elsewhere";

    EXPECT_EQ(run(), JobOutcome::SomeFailed);

    const std::vector<std::string>& lines = m_log.lines();
    // Four lines up to "Login ok", seven for each of the two reports and two to close make 20. The
    // seven are the processing line, four steps, the reason and the error line, so the first error
    // line is at 4 + 6 = 10.
    ASSERT_EQ(lines.size(), 4u + 2 * 7 + 2);
    EXPECT_EQ(lines[4], "Processing: Sales.rep");
    EXPECT_EQ(lines[10], "Error while processing " + env::joinPath("/elsewhere", "Sales.rep"));
    EXPECT_EQ(lines[11], "Processing: Stock.rep");
    EXPECT_EQ(lines[17], "Error while processing " + env::joinPath("/elsewhere", "Stock.rep"));
    EXPECT_EQ(lines[18], "Closing Business Objects");
    EXPECT_EQ(lines[19], kFinished);
}

// An empty selection logs as a job does, and its result says there was nothing to run.
TEST_F(JobTest, NoReportSelectedStillClosesTheApplication) {
    m_spec.reports = std::vector<std::string>{};

    const JobResult none = result();
    EXPECT_EQ(none.outcome, JobOutcome::NothingToRun);
    EXPECT_EQ(none.exitStatus(), kExitNothingToRun);
    EXPECT_EQ(none.summaryLine(), "Nothing to run: no report is selected");

    EXPECT_THAT(m_log.lines(), ElementsAre(kStarted, "Universe login", "Logging to CMS1",
                                           "Login ok", "Closing Business Objects", kFinished));
    // The application was started and logged on although there was nothing to run, so it has to be
    // ended as well.
    EXPECT_THAT(m_processes.ended, ElementsAre(7u));
}

TEST_F(JobTest, AnApplicationThatCannotBeCreatedEndsTheJobWithItsDescription) {
    m_world.failAlways("Create", "Class not registered");

    // With no application there is nothing to close, so the log ends with the reason and has no
    // finishing line.
    EXPECT_EQ(run(), JobOutcome::CouldNotRun);

    EXPECT_THAT(
        m_log.lines(),
        ElementsAre(kStarted, "Could not start the report application: Class not registered"));
}

// A front end whose progress display has gone, as a window being torn down might be.
struct BrokenObserver : JobObserver {
    // The job announces its start before the first report, so the error comes when no report has
    // been processed yet.
    void jobStarted(std::size_t) override { throw std::runtime_error("list is gone"); }
};

TEST_F(JobTest, AnUnexpectedErrorInTheLoopIsLoggedAndTheClosingStepsRun) {
    BrokenObserver broken;

    // The error does not leave runJob: it becomes a log line and the outcome SomeFailed, and the
    // application is still closed.
    EXPECT_EQ(run(&broken), JobOutcome::SomeFailed);

    EXPECT_THAT(m_log.lines(),
                ElementsAre(kStarted, "Universe login", "Logging to CMS1", "Login ok",
                            "Unexpected error while processing reports: list is gone",
                            "Closing Business Objects", kFinished));
}

TEST_F(JobTest, FailuresOfTheClosingStepsAreIgnored) {
    // The closing step cannot find out which processes to end. The outcome stays that of the
    // reports, and the finishing line is still written.
    m_processes.refuseToList = true;
    m_spec.reports = std::vector<std::string>{};
    EXPECT_EQ(run(), JobOutcome::NothingToRun);
    EXPECT_EQ(m_log.lines().back(), kFinished);
}

// Without named reports every report file of the folder runs, in the folder's order; named
// ones run in that order too, each once. A folder that cannot be listed stops the job before
// its first line.
TEST_F(JobTest, WithoutNamedReportsEveryReportOfTheFolderRuns) {
    const std::filesystem::path folder = support::makeUniqueFolder("vantrel-job");
    for (const char* name : {"b.rep", "A.rep", "notes.txt"})
        std::ofstream(folder / name).close();
    m_spec.source = folder.string();
    m_world.addDocument(env::joinPath(m_spec.source, "A.rep"), {"A", {}});
    m_world.addDocument(env::joinPath(m_spec.source, "b.rep"), {"B", {}});
    // Returns the processing lines and empties the log, so the next run is read on its own and the
    // last check of this test can see that a refused job wrote nothing.
    const auto processed = [this] {
        std::vector<std::string> lines;
        for (const std::string& line : m_log.lines())
            if (line.rfind("Processing: ", 0) == 0)
                lines.push_back(line);
        m_log = {};
        return lines;
    };

    m_spec.reports.reset();
    const JobResult all = result();
    EXPECT_EQ(all.exitStatus(), kExitOk);
    EXPECT_THAT(processed(), ElementsAre("Processing: A.rep", "Processing: b.rep"));
    EXPECT_THAT(all.summaryLine(), ::testing::StartsWith("Exported 2 of 2 reports, 0 failed, in "));
    ASSERT_EQ(all.reports.size(), 2u);
    EXPECT_EQ(all.reports[1].path, env::joinPath(m_spec.source, "b.rep"));
    // The output is named after the document, B, and not after the file b.rep.
    EXPECT_EQ(all.reports[1].output, output("B.txt"));

    m_spec.reports = std::vector<std::string>{"b.rep", "A.rep", "b.rep"};
    EXPECT_EQ(run(), JobOutcome::AllExported);
    EXPECT_THAT(processed(), ElementsAre("Processing: A.rep", "Processing: b.rep"));

    std::filesystem::remove_all(folder);
    // The list must be unset again, so that the job has to read the folder that is now gone.
    m_spec.reports.reset();
    EXPECT_THROW(run(), JobSpecError);
    EXPECT_THAT(m_log.lines(), IsEmpty());
}

TEST_F(JobTest, ThePresetPromptValuesAnswerThePrompts) {
    // Added again under the fixture's path, this time with a prompt to answer.
    m_world.addDocument(source("Sales.rep"), {"Sales", {{"Region", "", true}}});
    m_spec.reports = std::vector<std::string>{"Sales.rep"};
    // The same prompt is given twice and the later value counts, so the report gets North.
    m_spec.presets = {{"Region", "South"}, {"Region", "North"}};
    m_spec.applyPrompts = true;

    EXPECT_EQ(run(), JobOutcome::AllExported);

    EXPECT_THAT(m_log.lines(), ::testing::Contains("Set prompt Region to North"));
    EXPECT_EQ(m_world.lastValues(source("Sales.rep")).at("Region"), "North");
}

TEST_F(JobTest, DateTokensTakeTheJobsStartForEveryReportAcrossMidnight) {
    for (const char* name : {"Sales", "Stock"})
        m_world.addDocument(source(std::string(name) + ".rep"),
                            {name, {{"From", "", true}, {"Until", "", true}}});
    // Seen from 31 December 2026 these give 2026-11-01 and "31.12.2026 {x}". The doubled braces
    // stand for plain ones and are not taken for a token.
    m_spec.presets = {{"From", "{prev-month-start}"}, {"Until", "{today:%d.%m.%Y} {{x}}"}};
    m_spec.applyPrompts = true;
    // Shows that a prompt enters the file name with its token already expanded, and that the
    // name's own tokens use the same moment: yesterday is 2026-12-30.
    m_spec.nameTemplate = "{file}-{prompt:From}-{yesterday}";
    // The second moment lies in the next year. A date read from the clock again during the job
    // would come out as January 2027 or as yesterday's 2026-12-31.
    m_clock = support::FixedClock{{2026, 12, 31, 23, 59, 59}, {2027, 1, 1, 0, 0, 1}};

    // The local variable hides the fixture's method of the same name, hence the this.
    const JobResult result = this->result();

    ASSERT_EQ(result.outcome, JobOutcome::AllExported);
    const std::vector<std::string> lines = m_log.lines();
    EXPECT_THAT(lines, ::testing::IsSupersetOf(std::vector<std::string>{
                           "Set prompt From to 2026-11-01",
                           "Set prompt Until to 31.12.2026 {x}",
                           "Saving to " + output("Sales-2026-11-01-2026-12-30.txt"),
                           "Saving to " + output("Stock-2026-11-01-2026-12-30.txt"),
                       }));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Set prompt Until to 31.12.2026 {x}"), 2);
}

TEST_F(JobTest, AnUnknownTokenStopsTheJobBeforeItLogsAnything) {
    m_spec.presets = {{"From", "{last-month}"}};
    m_spec.applyPrompts = true;
    EXPECT_THROW(run(), JobSpecError);
    // With the presets gone, the second refusal can come from the name template alone.
    m_spec.presets.clear();
    m_spec.nameTemplate = "{name}_{region}";
    EXPECT_THROW(run(), JobSpecError);
    EXPECT_THAT(m_log.lines(), IsEmpty());
}

TEST_F(JobTest, ABurstReadsEachReportFirstAndRunsThoseThatAskOncePerValue) {
    m_world.addDocument(source("Sales.rep"), {"Sales", {{"Region", "", true}}});
    // This document has the prompt too, but with the last flag false, and it runs once, without a
    // burst value.
    m_world.addDocument(source("Stock.rep"), {"Stock", {{"Region", "", false}}});
    m_world.addDocument(source("Gone.rep"), {"Gone", {{"Region", "", true}}});
    // The failure hits the first opening of Gone.rep, which is the one made to read its prompts.
    // The second opening, for the export, succeeds, so the report still runs, once and without a
    // value, although it would ask for Region.
    m_world.addFailure({"OpenDocument", "Cannot open it", 1000, source("Gone.rep"), 1});
    m_spec.reports = std::vector<std::string>{"Stock.rep", "Sales.rep", "Gone.rep"};
    m_spec.burst = {"Region", {"North", "South"}, ""};

    const JobResult result = this->result();

    // The reading opens and closes each report; one it cannot open runs once.
    EXPECT_THAT(
        m_world.callsOf({"OpenDocument", "CloseDocument"}),
        ::testing::IsSupersetOf(std::vector<ScriptedCall>{{"OpenDocument", {source("Gone.rep")}},
                                                          {"OpenDocument", {source("Sales.rep")}},
                                                          {"CloseDocument", {}}}));
    std::vector<std::string> processing;
    for (const std::string& line : m_log.lines())
        if (line.rfind("Processing: ", 0) == 0 || line.rfind("Saving to ", 0) == 0)
            processing.push_back(line);
    EXPECT_THAT(
        processing,
        ElementsAre("Processing: Gone.rep", "Saving to " + output("Gone.txt"),
                    "Processing: Sales.rep [North]", "Saving to " + output("Sales_North.txt"),
                    "Processing: Sales.rep [South]", "Saving to " + output("Sales_South.txt"),
                    "Processing: Stock.rep", "Saving to " + output("Stock.txt")));
    // One run each for Gone.rep and Stock.rep and two for Sales.rep. The burst value also shows in
    // the processing line and in the file name, which keeps the two outputs of Sales.rep apart.
    ASSERT_EQ(result.reports.size(), 4u);
    EXPECT_EQ(result.reports[1].burstValue, "North");
    EXPECT_EQ(result.reports[2].burstValue, "South");
    EXPECT_EQ(result.reports[3].burstValue, "");
    EXPECT_EQ(result.outcome, JobOutcome::AllExported);
}

// Stops after the first report and counts what it was told.
struct StoppingObserver : JobObserver {
    std::size_t selected = 0;
    std::vector<std::pair<std::string, bool>> finished;
    void jobStarted(std::size_t count) override { selected = count; }
    void reportFinished(const std::string& path, bool exported) override {
        finished.emplace_back(path, exported);
    }
    // Turns true as soon as one report has been finished, so the second report is never opened.
    bool stopRequested() override { return !finished.empty(); }
};

TEST_F(JobTest, AStopRequestEndsTheLoopAndStillRunsTheClosingSteps) {
    StoppingObserver observer;

    // A stop asked for through the observer leaves the outcome to the reports that ran, while one
    // asked for through a JobStopper gives Stopped.
    EXPECT_EQ(run(&observer), JobOutcome::AllExported);

    EXPECT_EQ(observer.selected, 2u);
    ASSERT_EQ(observer.finished.size(), 1u);
    EXPECT_EQ(observer.finished[0].first, source("Sales.rep"));
    EXPECT_THAT(m_world.callsOf({"OpenDocument"}), ::testing::SizeIs(1));
    EXPECT_EQ(m_log.lines()[m_log.lines().size() - 2], "Closing Business Objects");
    EXPECT_EQ(m_log.lines().back(), kFinished);
}

// A call that blocks until the application is interrupted, then fails as an interrupted
// engine call does.
class InterruptibleCall {
public:
    // The mutex is held from setting m_reached until the wait begins, so a thread let go by
    // awaitReached cannot interrupt before this call is waiting. The flag is tested before any
    // waiting, so an interrupt that came earlier is not lost either. The error is thrown after a
    // timeout too, which keeps the test from hanging.
    void block() {
        std::unique_lock lock(m_mutex);
        m_reached = true;
        m_changed.notify_all();
        m_changed.wait_for(lock, 10s, [&] { return m_interrupted; });
        throw reportapp::ReportError(1000, "The call was interrupted");
    }
    void interrupt() {
        std::lock_guard lock(m_mutex);
        m_interrupted = true;
        m_changed.notify_all();
    }
    // Lets the stopping thread hold back until the engine call is under way; a stop sent sooner
    // would meet the job at some other step.
    void awaitReached() {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, 10s, [&] { return m_reached; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_reached = false;
    bool m_interrupted = false;
};

// A stop from another thread abandons the report under way wherever its export runs (on the
// job's thread, on a watched thread, in place for a thread-bound application), and even
// between two of its steps; no retry and no later report starts; the closing steps run.
TEST_F(JobTest, AStopRequestAbandonsTheCurrentReportAndStartsNoOther) {
    struct StopCase {
        const char* blockedIn;
        // Zero sets no time limit. The 60 s of the watched cases are far longer than the ten
        // seconds a blocked call can last, so it is the stop and not the limit that ends the
        // report.
        std::chrono::milliseconds timeout;
        bool threadBound;
        std::vector<std::string> steps; // what the report logs before it is stopped
    };
    const StopCase cases[] = {
        {"OpenDocument", 0ms, false, {"Open report file"}},
        {"RefreshDocument", 0ms, false, {"Open report file", "Refreshing report"}},
        {"RefreshDocument", 60s, false, {"Open report file", "Refreshing report"}},
        {"RefreshDocument", 60s, true, {"Open report file", "Refreshing report"}},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(std::string(c.blockedIn) + (c.timeout.count() ? " watched" : "") +
                     (c.threadBound ? " thread-bound" : ""));
        // The fixture's world is used for all cases, so the calls of the case before have to go,
        // or the exact list below would not match.
        m_world.clearCalls();
        m_world.threadBound = c.threadBound;
        InterruptibleCall call;
        m_world.beforeCall = [&](const ScriptedCall& made) {
            if (made.operation == c.blockedIn)
                call.block();
        };
        m_world.onInterrupt = [&] { call.interrupt(); };
        log::MemoryLog log;
        // A new clock for each case, since the run before has used up both moments.
        m_clock = support::FixedClock{{2007, 9, 6, 14, 5, 9}, {2007, 9, 6, 14, 6, 0}};
        // Two retries are allowed, and the outcome must still show a single attempt.
        m_spec.retries = 2;
        m_spec.reportTimeout = c.timeout;
        JobStopper jobStopper;

        // Started before the job because result does not return until the job is over.
        std::thread stopper([&] {
            call.awaitReached();
            jobStopper.requestStop("SIGTERM");
        });
        const JobResult outcome = result(nullptr, &jobStopper, &log);
        // The thread uses call and jobStopper, so it must end before they do; destroying a thread
        // that was not joined would also end the program.
        stopper.join();
        EXPECT_EQ(outcome.outcome, JobOutcome::Stopped);

        std::vector<std::string> expected{kStarted, "Universe login", "Logging to CMS1", "Login ok",
                                          "Processing: Sales.rep"};
        expected.insert(expected.end(), c.steps.begin(), c.steps.end());
        expected.insert(expected.end(),
                        {"The export was stopped", "Error while processing " + source("Sales.rep"),
                         "Job stopped by SIGTERM", "Closing Business Objects", kFinished});
        EXPECT_THAT(log.lines(), ElementsAreArray(expected));
        // One Create shows that no new application was started after the interrupted call, and one
        // OpenDocument that Stock.rep was left alone.
        EXPECT_THAT(m_world.callsOf({"Create", "OpenDocument", "ExportAsText"}),
                    ElementsAre(ScriptedCall{"Create", {}},
                                ScriptedCall{"OpenDocument", {source("Sales.rep")}}));
        const std::vector<ReportOutcome>& outcomes = outcome.reports;
        ASSERT_EQ(outcomes.size(), 2u);
        EXPECT_EQ(outcomes[0].status, ReportStatus::Failed);
        EXPECT_EQ(outcomes[0].attempts, 1);
        EXPECT_EQ(outcomes[0].error, "Stopped by SIGTERM");
        EXPECT_EQ(outcomes[1].status, ReportStatus::NotRun);
        EXPECT_EQ(outcome.count(ReportStatus::NotRun), 1u);
    }
}

TEST_F(JobTest, AStopBeforeTheJobRunsNoReportAndKeepsTheFirstReason) {
    JobStopper stopper;
    // The first reason is kept, so the log names SIGINT although SIGTERM came after it.
    stopper.requestStop("SIGINT");
    stopper.requestStop("SIGTERM");

    const JobResult outcome = result(nullptr, &stopper);
    EXPECT_EQ(outcome.outcome, JobOutcome::Stopped);

    // A stop that came before the job does not skip the logon: the application is started, logged
    // on and closed in the usual way, with no report between.
    EXPECT_THAT(m_log.lines(),
                ElementsAre(kStarted, "Universe login", "Logging to CMS1", "Login ok",
                            "Job stopped by SIGINT", "Closing Business Objects", kFinished));
    EXPECT_THAT(m_world.callsOf({"OpenDocument"}), IsEmpty());
    EXPECT_THAT(m_processes.ended, ElementsAre(7u));
    // Reports that never started count as not run and not as failed, although the job as a whole
    // was stopped.
    EXPECT_EQ(outcome.count(ReportStatus::NotRun), 2u);
    EXPECT_EQ(outcome.count(ReportStatus::Failed), 0u);
}

} // namespace
} // namespace vantrel::batch
