#pragma once

#include "batch/HeldLog.h"
#include "batch/JobObserver.h"
#include "batch/JobPlan.h"
#include "batch/JobResult.h"
#include "batch/JobServices.h"
#include "batch/ReportWorker.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::batch {

// The Start command's job: log on, export every selected report in the folder's order, then
// end the report application's processes. With more than one worker each has its own
// application and logon, and the log reads as a serial job's. Everything it is given must
// outlive it.
class Job {
public:
    Job(const JobPlan& plan, JobServices& services, prompts::Prompts& table, JobObserver& observer);
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    ~Job();

    // The whole job, from "Job started at" to "Job finished at".
    JobOutcome StartBO();
    // Why the last StartBO could not run: the application's or the logon's reason.
    const std::string& startError() const { return m_startError; }
    // The moments the last StartBO logged as its start and its end.
    const LocalDateTime& startedAt() const { return m_startedAt; }
    const LocalDateTime& finishedAt() const { return m_finishedAt; }
    // The prompts the reports it opened ask, when the job answers prompts.
    const AskedPrompts& askedPrompts() const { return *m_asked; }

    // The loop over the selected reports.
    void RunAndCallExport();

    // Stops the job from any thread: the reports in progress are abandoned (the applications
    // are interrupted and, while a report runs, their processes are ended), no further report
    // or retry starts, and the closing steps run after "Job stopped by " and the reason. A
    // request holds from then on, even one made before StartBO; a second changes nothing.
    void requestStop(const std::string& reason);

private:
    // One export sequence of the loop: a report, or a report with one burst value.
    struct Run {
        std::string name;
        std::string path;
        std::optional<std::string> burstValue;

        // The name the log and the observer show: with the burst value in brackets.
        std::string shown() const { return burstValue ? name + " [" + *burstValue + "]" : name; }
    };

    // Takes the job's dates from its start and expands the prompt values' tokens; false
    // after a value that cannot be expanded has been logged.
    bool resolveDates(const LocalDateTime& started);
    // The runs of the selected reports: once each, or once per burst value for those that
    // ask the burst prompt.
    std::vector<Run> plannedRuns();
    // The burst prompt set to a run's value; none for a run of its own.
    std::optional<PromptPreset> burstOf(const Run& run) const;
    // Creates the workers and logs them on; false after the failure has been logged.
    bool startWorkers();
    // The loop with several workers, each taking the next report of the folder.
    void runInParallel(const std::vector<Run>& runs);
    void workOn(std::size_t worker, const std::vector<Run>& runs, std::atomic<std::size_t>& next,
                class ReportSequence& sequence);
    // Asked for by requestStop or by the observer.
    bool stopRequested();
    std::optional<std::string> stopReason();

    const JobPlan& m_plan;
    JobServices& m_services;
    prompts::Prompts& m_table;
    JobObserver& m_observer;
    std::size_t m_workerCount;
    std::vector<std::unique_ptr<HeldLog>> m_held; // one per worker of a parallel job
    std::vector<std::unique_ptr<ReportWorker>> m_workers;
    std::shared_ptr<OutputTurns> m_turns; // a parallel job's
    std::atomic<std::size_t> m_failed{0};
    std::optional<std::string> m_loopError;
    std::atomic<bool> m_loopFailed{false}; // m_loopError is set, read without the lock
    std::string m_startError;
    LocalDateTime m_startedAt;
    LocalDateTime m_finishedAt;
    std::shared_ptr<AskedPrompts> m_asked = std::make_shared<AskedPrompts>();
    std::optional<DateTokens> m_dates;

    // Guards the stop request, the workers while a stop may reach them, the observer's
    // questions and calls from workers, and the loop's error.
    std::mutex m_stopMutex;
    std::optional<std::string> m_stopReason;
    std::shared_ptr<std::atomic<bool>> m_stopping = std::make_shared<std::atomic<bool>>(false);
    std::atomic<bool> m_stopSeen{false};
};

} // namespace vantrel::batch
