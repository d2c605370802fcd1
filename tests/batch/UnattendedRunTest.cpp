/*
 * Runs whole batch jobs against a scripted report application, a fixed clock and an in-memory log.
 * A test adds reports, sets the job's options and installs hooks that hang or fail chosen calls,
 * all before it calls run, which hands everything to runJob. Afterwards it compares the log, the
 * recorded calls, the files in a temporary folder and the outcomes gathered by the observer. The
 * time-out tests wait in real time: a hook blocks inside a call until the job interrupts it or
 * ends the process.
 */
#include "batch/RunJob.h"
#include "support/UniqueFolder.h"

#include "env/PathJoin.h"
#include "log/MemoryLog.h"
#include "reportapp/ReportError.h"
#include "support/FakeProcessTable.h"
#include "support/FixedClock.h"
#include "support/ScriptedWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

namespace vantrel::batch {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::SizeIs;
using ::testing::StartsWith;

// Collects the per-report outcomes as a run summary would.
struct OutcomeList : JobObserver {
    std::vector<ReportOutcome> outcomes;
    // Appends in the order the job reports, so the tests can match index 0 to the first report
    // added.
    void reportDone(const ReportOutcome& outcome) override { outcomes.push_back(outcome); }
};

// A refresh that hangs until the report application's process is ended.
class HangingRefresh {
public:
    // Blocks the calling thread until processEnded has run. The flag is the wait's condition, so
    // an end signalled before the wait begins is not missed. The 10 s limit lets a test fail
    // instead of hanging for good when the process is never ended.
    void hang() {
        std::unique_lock lock(m_mutex);
        m_released.wait_for(lock, 10s, [&] { return m_ended; });
    }
    // The flag is set under the mutex that hang waits with, so the wake-up cannot slip between its
    // check and its sleep. It stays set, and later calls to hang return at once.
    void processEnded() {
        std::lock_guard lock(m_mutex);
        m_ended = true;
        m_released.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_ended = false;
};

class UnattendedRunTest : public ::testing::Test {
protected:
    UnattendedRunTest() {
        // Each test gets its own folder, so files from one cannot satisfy the existence checks of
        // another. The destructor removes it with its contents.
        m_target = support::makeUniqueFolder("vantrel-unattended");
        m_spec.cms = "CMS1";
        m_spec.source = "/src";
        // An empty list has to be in place here, because addReport appends through the
        // pointer-like member.
        m_spec.reports = std::vector<std::string>{};
        m_spec.target = m_target.string();
        m_spec.format = OutputFormat::TXT;
        m_spec.checkOutputs = false;
        // Gives the job a running process to end. The tests with a hanging refresh depend on this:
        // ending it calls onEnd, which releases the refresh.
        m_processes.processes = {{"busobj.exe", 7, "1000"}};
        m_world.writeExports = true;
    }
    ~UnattendedRunTest() override { std::filesystem::remove_all(m_target); }

    // Registers the document under its full path but lists only the file name in the job. "Next"
    // is known to the world as Next.rep joined to /src, and to the job as Next.rep, to be found
    // under m_spec.source.
    void addReport(const std::string& name) {
        m_world.addDocument(env::joinPath("/src", name + ".rep"), {name, {}});
        m_spec.reports->push_back(name + ".rep");
    }
    // The services are built anew for each call, but the world, log and outcomes belong to the
    // fixture. A second run in the same test therefore adds to what the first one left.
    JobOutcome run() {
        JobServices services{m_factory, m_processes, m_clock, m_log, {}};
        return runJob(m_spec, services, m_outcomes).outcome;
    }
    std::string output(const std::string& name) {
        return env::joinPath(m_target.string(), name + ".txt");
    }

    std::filesystem::path m_target;
    support::ScriptedWorld m_world;
    // Built from m_world, so it must stay declared after it: members are initialised in order of
    // declaration.
    support::ScriptedFactory m_factory{m_world};
    JobSpec m_spec;
    support::FixedClock m_clock{{2007, 9, 6, 14, 5, 9}};
    support::FakeProcessTable m_processes;
    log::MemoryLog m_log;
    OutcomeList m_outcomes;
};

TEST_F(UnattendedRunTest, AHungRefreshTimesOutAndTheJobGoesOnWithAFreshApplication) {
    addReport("Hangs");
    addReport("Next");
    HangingRefresh hanging;
    int refreshes = 0;
    // Only the first refresh hangs. The counter moves on RefreshDocument alone, because the right
    // side of && is skipped for other operations, so the second report's refresh goes straight
    // through.
    m_world.beforeCall = [&](const support::ScriptedCall& call) {
        if (call.operation == "RefreshDocument" && ++refreshes == 1)
            hanging.hang();
    };
    m_processes.onEnd = [&](const env::ProcessInfo&) { hanging.processEnded(); };
    // Well below the 10 s limit of the hanging call, so the time-out comes first. It also gives
    // the "1 s" in the expected messages.
    m_spec.reportTimeout = 1000ms;

    EXPECT_EQ(run(), JobOutcome::SomeFailed);

    const std::string hangs = env::joinPath("/src", "Hangs.rep");
    // ElementsAre compares the whole log in order, so a late line from the abandoned refresh, such
    // as an export message for Hangs, would fail here as well.
    EXPECT_THAT(m_log.lines(),
                ElementsAre(StartsWith("Job started at"), "Universe login", "Logging to CMS1",
                            "Login ok", "Processing: Hangs.rep", "Open report file",
                            "Refreshing report", "Timed out after 1 s while refreshing",
                            "Error while processing " + hangs, "Restarting the report application",
                            "Universe login", "Logging to CMS1", "Login ok", "Processing: Next.rep",
                            "Open report file", "Refreshing report", "Calling export routine",
                            "Saving to " + output("Next"), "Closing Business Objects",
                            StartsWith("Job finished at")));
    // One application for the start of the job and one for the restart after the time-out.
    EXPECT_THAT(m_world.callsOf({"Create"}), SizeIs(2));
    EXPECT_THAT(m_world.callsOf({"LogOn"}), SizeIs(2));
    // The given-up report never wrote its file, even after its refresh returned.
    EXPECT_FALSE(std::filesystem::exists(output("Hangs")));
    EXPECT_TRUE(std::filesystem::exists(output("Next")));
    ASSERT_THAT(m_outcomes.outcomes, SizeIs(2));
    EXPECT_EQ(m_outcomes.outcomes[0].status, ReportStatus::Failed);
    EXPECT_EQ(m_outcomes.outcomes[0].error, "Timed out after 1 s while refreshing");
    EXPECT_EQ(m_outcomes.outcomes[1].status, ReportStatus::Exported);
    EXPECT_EQ(m_outcomes.outcomes[1].output, output("Next"));
}

// A time-out interrupts the running export. One that still put its file in place before
// it ended counts as exported, with no further line and no restart; one that ended without
// its file failed as timed out.
TEST_F(UnattendedRunTest, ATimedOutExportCountsOnlyWhenItsFileWasInPlaceBeforeItEnded) {
    addReport("Kept");
    addReport("Lost");
    std::mutex mutex;
    std::condition_variable interrupted;
    int interrupts = 0;
    // Counts interrupts instead of setting a flag, so that each waiting export can tell a new one
    // from those sent earlier.
    m_world.onInterrupt = [&] {
        std::lock_guard lock(mutex);
        ++interrupts;
        interrupted.notify_all();
    };
    m_world.beforeCall = [&](const support::ScriptedCall& call) {
        if (call.operation != "ExportAsText")
            return;
        std::unique_lock lock(mutex);
        // Read under the lock before waiting, so each export waits for an interrupt of its own. If
        // Kept was interrupted once, Lost starts from 1 and waits for 2; with a plain flag it
        // would return immediately.
        const int before = interrupts;
        interrupted.wait_for(lock, 10s, [&] { return interrupts > before; });
        // Kept falls through and the scripted export then writes its file. Lost throws first, so
        // no file appears.
        if (call.args.front() == output("Lost"))
            throw reportapp::ReportError(1, "Interrupted before the file was in place");
    };
    m_spec.reportTimeout = 1000ms;

    EXPECT_EQ(run(), JobOutcome::SomeFailed);

    const std::string dropped = env::joinPath("/src", "Lost.rep");
    EXPECT_THAT(
        m_log.lines(),
        ElementsAre(StartsWith("Job started at"), "Universe login", "Logging to CMS1", "Login ok",
                    "Processing: Kept.rep", "Open report file", "Refreshing report",
                    "Calling export routine", "Saving to " + output("Kept"), "Processing: Lost.rep",
                    "Open report file", "Refreshing report", "Calling export routine",
                    "Saving to " + output("Lost"), "Timed out after 1 s while exporting",
                    "Error while processing " + dropped, "Restarting the report application",
                    "Universe login", "Logging to CMS1", "Login ok", "Closing Business Objects",
                    StartsWith("Job finished at")));
    // The second application comes from the restart after Lost, which happens although no report
    // is left. Kept timed out too but caused none.
    EXPECT_THAT(m_world.callsOf({"Create"}), SizeIs(2));
    EXPECT_TRUE(std::filesystem::exists(output("Kept")));
    EXPECT_FALSE(std::filesystem::exists(output("Lost")));
    ASSERT_THAT(m_outcomes.outcomes, SizeIs(2));
    EXPECT_EQ(m_outcomes.outcomes[0].status, ReportStatus::Exported);
    EXPECT_EQ(m_outcomes.outcomes[0].output, output("Kept"));
    EXPECT_EQ(m_outcomes.outcomes[1].status, ReportStatus::Failed);
    EXPECT_EQ(m_outcomes.outcomes[1].error, "Timed out after 1 s while exporting");
}

// Automation objects may be called only from the thread that made them: the watchdog then
// ends the application from a timer instead, which makes the pending call return.
TEST_F(UnattendedRunTest, AThreadBoundApplicationIsCalledOnlyFromTheJobsThread) {
    addReport("Hangs");
    addReport("Next");
    m_world.threadBound = true;
    HangingRefresh hanging;
    int refreshes = 0;
    std::set<std::thread::id> callers;
    m_world.beforeCall = [&](const support::ScriptedCall& call) {
        callers.insert(std::this_thread::get_id());
        if (call.operation == "RefreshDocument" && ++refreshes == 1)
            hanging.hang();
    };
    m_processes.onEnd = [&](const env::ProcessInfo&) { hanging.processEnded(); };
    m_spec.reportTimeout = 1000ms;

    EXPECT_EQ(run(), JobOutcome::SomeFailed);

    // The test calls runJob on its own thread, so that must be the one and only caller. Comparing
    // whole sets also fails if no call was seen at all.
    EXPECT_EQ(callers, std::set<std::thread::id>{std::this_thread::get_id()});
    const auto& lines = m_log.lines();
    const auto timedOut =
        std::find(lines.begin(), lines.end(), "Timed out after 1 s while refreshing");
    // Stops the test here if the line is absent, since its neighbours are read through this
    // iterator next.
    ASSERT_NE(timedOut, lines.end());
    EXPECT_EQ(*(timedOut - 1), "Refreshing report");
    EXPECT_EQ(*(timedOut + 1), "Error while processing " + env::joinPath("/src", "Hangs.rep"));
    EXPECT_FALSE(std::filesystem::exists(output("Hangs")));
    EXPECT_TRUE(std::filesystem::exists(output("Next")));
    EXPECT_THAT(m_world.callsOf({"Create"}), SizeIs(2));
}

TEST_F(UnattendedRunTest, AReportThatFailsTwiceIsExportedOnItsThirdAttempt) {
    addReport("Flaky");
    // onCall picks which call to the operation fails. The first and second refresh fail and the
    // third succeeds, which matches the three attempts allowed by two retries.
    for (int call : {1, 2}) {
        support::ScriptedFailure failure;
        failure.operation = "RefreshDocument";
        failure.description = "Connection reset";
        failure.onCall = call;
        m_world.addFailure(failure);
    }
    m_spec.retries = 2;

    EXPECT_EQ(run(), JobOutcome::AllExported);

    const auto& lines = m_log.lines();
    EXPECT_THAT(lines, Contains("Retrying Flaky.rep: attempt 2 of 3"));
    EXPECT_THAT(lines, Contains("Retrying Flaky.rep: attempt 3 of 3"));
    // The application is restarted before each retry: two restarts plus the first start make the
    // three Create calls below.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Restarting the report application"), 2);
    EXPECT_THAT(m_world.callsOf({"Create"}), SizeIs(3));
    ASSERT_THAT(m_outcomes.outcomes, SizeIs(1));
    EXPECT_EQ(m_outcomes.outcomes[0].status, ReportStatus::Exported);
    EXPECT_EQ(m_outcomes.outcomes[0].attempts, 3);
    // The messages of the two failed attempts must not remain on a report that was exported in the
    // end.
    EXPECT_EQ(m_outcomes.outcomes[0].error, "");
}

TEST_F(UnattendedRunTest, AFailedRestartFailsTheReportsLeftAndStillClosesTheJob) {
    addReport("First");
    addReport("Second");
    m_world.failAlways("OpenDocument", "Cannot open");
    support::ScriptedFailure logon;
    logon.operation = "LogOn";
    logon.description = "CMS is down";
    // The first logon starts the job. The second belongs to the restart after First fails to open,
    // so that restart is the one that breaks.
    logon.onCall = 2;
    m_world.addFailure(logon);
    m_spec.retries = 1;

    EXPECT_EQ(run(), JobOutcome::SomeFailed);

    // Two more lines follow the failed login, so the log does not break off there.
    EXPECT_EQ(m_log.lines()[m_log.lines().size() - 3], "Login failed");
    ASSERT_THAT(m_outcomes.outcomes, SizeIs(2));
    EXPECT_EQ(m_outcomes.outcomes[1].status, ReportStatus::Failed);
    EXPECT_EQ(m_outcomes.outcomes[1].error,
              "Not run: the report application could not be restarted");
    // Only First's first attempt got as far as opening a document. Its retry and the whole of
    // Second needed an application that was no longer there.
    EXPECT_THAT(m_world.callsOf({"OpenDocument"}), SizeIs(1));
}

TEST_F(UnattendedRunTest, AnExportThatWritesNothingFailsNamingThePath) {
    addReport("Empty");
    // The export call succeeds but leaves no file. With checkOutputs on, the job has to notice
    // this itself, as no error is raised.
    m_world.writeExports = false;
    m_spec.checkOutputs = true;

    EXPECT_EQ(run(), JobOutcome::SomeFailed);

    EXPECT_THAT(m_log.lines(), Contains("The export reported success but wrote no file at \"" +
                                        output("Empty") + "\""));
    // The second run still writes nothing, so the check finds this zero-byte file and must give
    // the other message. The log is cleared first to keep the two runs apart.
    std::ofstream(output("Empty")).close(); // an empty file left by the export
    m_log = {};
    EXPECT_EQ(run(), JobOutcome::SomeFailed);
    EXPECT_THAT(m_log.lines(), Contains("The export reported success but wrote an empty file "
                                        "at \"" +
                                        output("Empty") + "\""));
}

// Ten thousand reports with failures injected at random calls: each ends exactly once.
TEST_F(UnattendedRunTest, SoakEveryReportEndsExactlyOnce) {
    constexpr int kReports = 10'000;
    // Keeps the world from storing a record of every call across ten thousand reports.
    m_world.recordCalls = false;
    for (int i = 0; i < kReports; ++i)
        addReport("R" + std::to_string(i));
    // A fixed seed makes the sequence of random draws the same on each run, so a failure can be
    // repeated.
    std::mt19937 random(20071001);
    std::bernoulli_distribution fails(0.03);
    m_world.beforeCall = [&](const support::ScriptedCall& call) {
        // Calls that start the application are spared. A failed restart fails all the reports
        // left, as an earlier test shows, and would end the soak early.
        const bool restartCall = call.operation == "Create" || call.operation == "LogOn" ||
                                 call.operation == "AppProperty5";
        if (!restartCall && fails(random))
            throw reportapp::ReportError(77, "Injected failure in " + call.operation);
    };
    m_spec.retries = 1;
    m_spec.checkOutputs = true;

    const JobOutcome outcome = run();

    ASSERT_THAT(m_outcomes.outcomes, SizeIs(kReports));
    std::set<std::string> paths;
    int exported = 0;
    for (const ReportOutcome& report : m_outcomes.outcomes) {
        // insert reports false for a path already seen. Together with the exact count above,
        // distinct paths prove that no report was lost or counted twice.
        EXPECT_TRUE(paths.insert(report.path).second) << report.path;
        if (report.status == ReportStatus::Exported) {
            ++exported;
            EXPECT_GT(std::filesystem::file_size(report.output), 0u);
        } else {
            EXPECT_EQ(report.status, ReportStatus::Failed);
            EXPECT_FALSE(report.error.empty());
        }
    }
    // Guards against a run that passes the checks above with nearly everything failed.
    EXPECT_GT(exported, kReports / 2);
    // Random failures may or may not use up a report's two attempts, so the expected result is
    // worked out from the count instead of being fixed.
    EXPECT_EQ(outcome, exported == kReports ? JobOutcome::AllExported : JobOutcome::SomeFailed);
}

} // namespace
} // namespace vantrel::batch
