#pragma once

#include "batch/JobContext.h"
#include "batch/JobObserver.h"
#include "batch/JobPlan.h"
#include "batch/JobResult.h"
#include "batch/JobServices.h"
#include "batch/WatchedExport.h"
#include "reportapp/ReportApplication.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::batch {

// The Start command's job: log on, export every selected report in the folder's order, then
// end the report application's processes. Everything it is given must outlive it.
class Job {
public:
    Job(const JobPlan& plan, JobServices& services, prompts::Prompts& table, JobObserver& observer);
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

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

    // Stops the job from any thread: the report in progress is abandoned (the application is
    // interrupted and, while a report runs, its processes are ended), no further report or
    // retry starts, and the closing steps run after "Job stopped by " and the reason. A
    // request holds from then on, even one made before StartBO; a second changes nothing.
    void requestStop(const std::string& reason);

private:
    // One export sequence of the loop: a report, or a report with one burst value.
    struct Run {
        std::string name;
        std::string path;
        std::optional<std::string> burstValue;
    };

    // Takes the job's dates from its start and expands the prompt values' tokens; false
    // after a value that cannot be expanded has been logged.
    bool resolveDates(const LocalDateTime& started);
    // The runs of the selected reports: once each, or once per burst value for those that
    // ask the burst prompt.
    std::vector<Run> plannedRuns();
    // Opens the report, reads whether it asks the burst prompt, and closes it; a report that
    // cannot be read runs once and fails on its own.
    bool asksBurstPrompt(const std::string& path);
    // Creates the application into BOApp and logs on with the job's settings; false after
    // the failure has been logged.
    bool startApplication();
    // Ends the report application and starts a fresh one, logged on as before.
    bool restartApplication();
    // Exports one report with the watchdog and retries; true when it was exported.
    bool runReport(const std::string& name, const std::string& path);
    // Makes a new application the current one, which a stop request interrupts.
    void setApplication(std::shared_ptr<reportapp::ReportApplication> application);
    void setReportRunning(bool running);
    void endApplicationProcesses();
    // Asked for by requestStop or by the observer.
    bool stopRequested();
    std::optional<std::string> stopReason();

    const JobPlan& m_plan;
    JobServices& m_services;
    JobObserver& m_observer;
    std::shared_ptr<reportapp::ReportApplication> m_BOApp; // replaced by each creation
    JobContext m_context;
    WatchedExport m_watched;
    std::size_t m_failed = 0;
    bool m_applicationLost = false;
    std::string m_startError;
    LocalDateTime m_startedAt;
    LocalDateTime m_finishedAt;
    std::shared_ptr<AskedPrompts> m_asked = std::make_shared<AskedPrompts>();

    // Guards the stop request, the current application while a stop may read it, and the
    // ending of the application's processes, which a stop and the job both do.
    std::mutex m_stopMutex;
    std::optional<std::string> m_stopReason;
    std::shared_ptr<std::atomic<bool>> m_stopping = std::make_shared<std::atomic<bool>>(false);
    bool m_reportRunning = false;
};

} // namespace vantrel::batch
