/*
 * Runs a batch of report exports from the first log line to the closing steps and sums the result
 * up as one outcome. StartBO fixes the dates, starts the workers, plans the runs and exports them,
 * either in one loop or on one thread per worker that claims runs from a shared counter. Parallel
 * workers write to held logs, and a ReportSequence receives each run's lines and outcome under its
 * index. A stop can come from another thread, so the stop reason, the worker list and the loop's
 * error share one mutex, while atomic flags carry the news to running workers.
 */
#include "batch/Job.h"

#include "batch/GeneralDateText.h"
#include "batch/IgnoringFailure.h"
#include "batch/ReportSequence.h"
#include "batch/TokenError.h"
#include "env/KillProcess.h"
#include "env/PathJoin.h"
#include "env/StaleOutputs.h"

#include <algorithm>
#include <thread>

namespace vantrel::batch {
namespace {

// How long the end of a job waits for exports it gave up on to return.
constexpr std::chrono::seconds kAbandonedGrace{2};

constexpr const char* kApplicationLost = "Not run: the report application could not be restarted";

} // namespace

// The worker count is at least 1, so a plan with 0 jobs still gets one worker and
// m_workers.front() exists once startWorkers has filled the list.
Job::Job(const JobPlan& plan, JobServices& services, prompts::Prompts& table, JobObserver& observer)
    : m_plan(plan), m_services(services), m_table(table), m_observer(observer),
      m_workerCount(static_cast<std::size_t>(std::max(1, plan.spec.jobs))) {}

Job::~Job() = default;

void Job::requestStop(const std::string& reason) {
    std::lock_guard lock(m_stopMutex);
    // The first reason wins, so the log and the outcome name one cause however often a stop is
    // asked for.
    if (m_stopReason)
        return;
    m_stopReason = reason;
    *m_stopping = true;
    // The lock keeps startWorkers from rebuilding the list during this loop. Before StartBO the
    // list is empty and nobody is interrupted, but workers created later share the flag set above.
    for (const auto& worker : m_workers)
        worker->interrupt();
}

bool Job::stopRequested() {
    if (m_stopping->load() || m_stopSeen.load())
        return true;
    // The observer is asked under the lock, so two workers never put the question to it at the
    // same time.
    std::lock_guard lock(m_stopMutex);
    // Once seen, a stop holds for every worker.
    if (m_observer.stopRequested())
        m_stopSeen = true;
    return m_stopSeen.load();
}

std::optional<std::string> Job::stopReason() {
    std::lock_guard lock(m_stopMutex);
    return m_stopReason;
}

bool Job::startWorkers() {
    const bool parallel = m_workerCount > 1;
    auto outputs = std::make_shared<WrittenOutputs>();
    // The workers start without turns: the number of runs is known only after plannedRuns, which
    // may need a started application to look into the reports. RunAndCallExport hands the turns
    // out later.
    m_turns.reset();
    {
        std::lock_guard lock(m_stopMutex);
        m_held.clear();
        m_workers.clear();
        for (std::size_t i = 0; i < m_workerCount; ++i) {
            log::ActivityLog* log = &m_services.log;
            if (parallel) {
                // Each log is allocated on its own, so the address given to the worker stays valid
                // while m_held grows.
                m_held.push_back(std::make_unique<HeldLog>());
                log = m_held.back().get();
            }
            m_workers.push_back(
                std::make_unique<ReportWorker>(m_plan, m_services, m_table, *log,
                                               WorkerShare{outputs, m_stopping, m_turns, m_asked,
                                                           [this] { return stopReason(); }}));
        }
    }
    if (!parallel) {
        const bool started = m_workers.front()->startApplication();
        m_startError = m_workers.front()->startError();
        return started;
    }

    // The log shows one logon, as a serial job's does: the first worker's, or that of the
    // first worker refused.
    for (std::size_t i = 0; i < m_workerCount; ++i) {
        // The workers start one after another and the first refusal ends the start. If the third
        // of four is refused, only the third one's lines reach the log and the fourth is never
        // started.
        if (m_workers[i]->startApplication())
            continue;
        m_startError = m_workers[i]->startError();
        for (const std::string& line : m_held[i]->take())
            m_services.log.AddToLog(line);
        return false;
    }
    // The first worker's logon lines are written, then all held logs are emptied. Otherwise the
    // other workers' logon lines would turn up among the lines of their first report.
    for (const std::string& line : m_held.front()->take())
        m_services.log.AddToLog(line);
    for (const auto& held : m_held)
        held->take();
    return true;
}

JobOutcome Job::StartBO() {
    log::ActivityLog& log = m_services.log;
    m_failed = 0;
    m_loopError.reset();
    m_loopFailed = false;
    m_startError.clear();

    m_startedAt = m_services.clock.now();
    // Until the job ends, the end equals the start, so a job that could not run does not show the
    // end of an earlier one.
    m_finishedAt = m_startedAt;
    log.AddToLog("Job started at" + GeneralDateText(m_startedAt));
    // The dates come first: a prompt value that cannot be expanded ends the job before an
    // application is started.
    if (!resolveDates(m_startedAt) || !startWorkers())
        return JobOutcome::CouldNotRun;
    for (const auto& worker : m_workers)
        worker->setDates(*m_dates);

    // Temporary files that exports of ended processes left in the target would stay for good.
    ignoringFailure([&] { env::removeStaleOutputs(m_plan.spec.target, m_services.processes); });

    bool loopBroke = false;
    // An error in the loop must not skip the closing steps below, so it is kept as text and judged
    // at the end.
    try {
        RunAndCallExport();
    } catch (const std::exception& error) {
        m_loopError = error.what();
    }
    // Set by the catch above in a serial job, or by a worker thread in a parallel one, where
    // RunAndCallExport returns normally.
    if (m_loopError) {
        loopBroke = true;
        ignoringFailure([&] {
            log.AddToLog(std::string("Unexpected error while processing reports: ") + *m_loopError);
        });
    }

    // Read once, so the log line and the returned outcome agree even if a stop arrives during the
    // closing steps. A stop asked for by the observer has no reason and does not count here.
    const std::optional<std::string> stopped = stopReason();
    if (stopped)
        ignoringFailure([&] { log.AddToLog("Job stopped by " + *stopped); });
    ignoringFailure([&] { log.AddToLog("Closing Business Objects"); });
    for (const auto& worker : m_workers)
        worker->close();
    // Every worker's application has the same process name, and a look at the process table
    // costs milliseconds on a busy machine: one look ends them all.
    if (!m_workers.empty())
        ignoringFailure([&] { env::KillProcess(m_services.processes, env::kReportProcessName); });
    for (const auto& worker : m_workers)
        worker->finish(kAbandonedGrace);
    ignoringFailure([&] {
        m_finishedAt = m_services.clock.now();
        log.AddToLog("Job finished at" + GeneralDateText(m_finishedAt));
    });

    // A stop outranks failures: a stopped job with failed reports still returns Stopped.
    if (stopped)
        return JobOutcome::Stopped;
    return (m_failed > 0 || loopBroke) ? JobOutcome::SomeFailed : JobOutcome::AllExported;
}

bool Job::resolveDates(const LocalDateTime& started) {
    // One moment serves the whole job: started at 23:58, it uses the same date in reports that run
    // after midnight.
    m_dates.emplace(started);
    for (std::size_t i = 0; i < m_table.usedCount(); ++i) {
        // A copy, so the name and value stay intact while preset changes the table.
        const prompts::PromptEntry entry = m_table.entry(i);
        try {
            m_table.preset(entry.Name, m_dates->expand(entry.Value));
        } catch (const TokenError& error) {
            m_startError =
                "The value of the prompt " + entry.Name + " cannot be used: " + error.what();
            m_services.log.AddToLog(m_startError);
            return false;
        }
    }
    return true;
}

// Turns the selected reports into runs. Of three reports where only the second asks the burst
// prompt, two burst values give four runs: one, two and one.
std::vector<Job::Run> Job::plannedRuns() {
    std::vector<Run> runs;
    const bool bursting = !m_plan.spec.burst.prompt.empty();
    for (const std::string& name : m_plan.reports) {
        const std::string path = env::joinPath(m_plan.spec.source, name);
        // The stop is checked before the report is looked into, so a stopping job opens no further
        // reports. The rest are planned as single runs and reported as not run.
        if (bursting && !stopRequested() &&
            m_workers.front()->asksPrompt(path, m_plan.spec.burst.prompt)) {
            for (const std::string& value : m_plan.burstValues)
                runs.push_back({name, path, value});
        } else {
            runs.push_back({name, path, std::nullopt});
        }
    }
    return runs;
}

std::optional<PromptPreset> Job::burstOf(const Run& run) const {
    if (!run.burstValue)
        return std::nullopt;
    return PromptPreset{m_plan.spec.burst.prompt, *run.burstValue};
}

// Needs the workers that startWorkers created. The observer is told the number of runs, which
// bursting can make larger than the number of reports.
void Job::RunAndCallExport() {
    const std::vector<Run> runs = plannedRuns();
    m_observer.jobStarted(runs.size());
    if (m_workers.size() > 1) {
        m_turns = std::make_shared<OutputTurns>(runs.size());
        for (const auto& worker : m_workers)
            worker->setTurns(m_turns);
        runInParallel(runs);
        return;
    }

    ReportWorker& worker = *m_workers.front();
    bool stopped = false;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        const std::string& path = run.path;
        // The loop goes on after a stop instead of breaking off, because the observer must still
        // hear of each remaining run.
        stopped = stopped || worker.applicationLost() || stopRequested();
        if (stopped) {
            ReportOutcome outcome;
            outcome.path = path;
            outcome.burstValue = run.burstValue.value_or("");
            // A lost application makes the remaining runs failures. After a plain stop they keep
            // the default status and do not raise the failure count.
            if (worker.applicationLost()) {
                outcome.status = ReportStatus::Failed;
                outcome.error = kApplicationLost;
                ++m_failed;
            }
            m_observer.reportDone(outcome);
            continue;
        }
        const std::string shown = run.shown();
        // The observer counts from 1, while the worker gets the index from 0.
        m_observer.reportStarted(i + 1, runs.size(), shown);
        m_services.log.AddToLog("Processing: " + shown);
        const ReportOutcome outcome = worker.runReport(shown, path, i, burstOf(run));
        if (outcome.status != ReportStatus::Exported)
            ++m_failed;
        m_observer.reportFinished(path, outcome.status == ReportStatus::Exported);
        m_observer.reportDone(outcome);
    }
}

void Job::runInParallel(const std::vector<Run>& runs) {
    ReportSequence sequence(m_services.log, m_observer, runs.size());
    std::atomic<std::size_t> next{0};
    {
        // The threads join at the end of this block, so the code after it can read next and
        // m_loopError without a lock.
        std::vector<std::jthread> threads;
        for (std::size_t w = 0; w < m_workers.size(); ++w)
            threads.emplace_back(
                [this, w, &runs, &next, &sequence] { workOn(w, runs, next, sequence); });
    }
    // Every worker lost its application: the reports left fail as a serial job's do.
    for (std::size_t i = next.load(); i < runs.size(); ++i) {
        ReportOutcome outcome;
        outcome.path = runs[i].path;
        outcome.burstValue = runs[i].burstValue.value_or("");
        // Runs left by a stop or a loop error stay not run, and only those left by lost
        // applications count as failed. When all runs were claimed, next has passed the end: three
        // workers on five runs leave it at 8.
        if (!stopRequested() && !m_loopError) {
            outcome.status = ReportStatus::Failed;
            outcome.error = kApplicationLost;
            ++m_failed;
        }
        sequence.done(i, {}, outcome, false);
    }
}

void Job::workOn(std::size_t w, const std::vector<Run>& runs, std::atomic<std::size_t>& next,
                 ReportSequence& sequence) {
    ReportWorker& worker = *m_workers[w];
    HeldLog& held = *m_held[w];
    while (!worker.applicationLost()) {
        // Checked before a run is claimed: the clean-up in runInParallel starts at next, so a run
        // claimed and then dropped would never be reported.
        if (m_loopFailed.load())
            return;
        // The atomic step gives each index to exactly one worker.
        const std::size_t i = next.fetch_add(1);
        if (i >= runs.size())
            return;
        const Run& run = runs[i];
        const std::string name = run.shown();
        ReportOutcome outcome;
        outcome.path = run.path;
        outcome.burstValue = run.burstValue.value_or("");
        if (stopRequested()) {
            // A skipped run ends its turn too, so no claimed index keeps its turn open. The worker
            // then goes on claiming, which reports the remaining runs as not run.
            m_turns->end(i);
            sequence.done(i, {}, outcome, false);
            continue;
        }
        {
            // The same lock guards the observer's stop question, so these calls from several
            // workers do not overlap.
            std::lock_guard lock(m_stopMutex);
            m_observer.reportStarted(i + 1, runs.size(), name);
        }
        bool ran = true;
        try {
            held.AddToLog("Processing: " + name);
            outcome = worker.runReport(name, run.path, i, burstOf(run));
        } catch (const std::exception& error) {
            // Ends the loop as a serial job's ends at such an error.
            std::lock_guard lock(m_stopMutex);
            // When several workers fail this way, the first error is the one StartBO logs.
            if (!m_loopError)
                m_loopError = error.what();
            m_loopFailed = true;
            outcome.status = ReportStatus::Failed;
            outcome.error = error.what();
            ran = false;
        }
        m_turns->end(i);
        if (outcome.status != ReportStatus::Exported)
            ++m_failed;
        // Taking the lines empties the held log, so the worker's next run starts with none of
        // these.
        sequence.done(i, held.take(), outcome, ran);
    }
}

} // namespace vantrel::batch
