#pragma once

#include "batch/JobContext.h"
#include "batch/JobPlan.h"
#include "batch/JobServices.h"
#include "batch/OutputTurns.h"
#include "batch/ReportOutcome.h"
#include "batch/WatchedExport.h"
#include "reportapp/ReportApplication.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace vantrel::batch {

// What one worker of a job shares with the others.
struct WorkerShare {
    std::shared_ptr<WrittenOutputs> outputs;
    std::shared_ptr<const std::atomic<bool>> stopping;
    std::shared_ptr<OutputTurns> turns; // none: a serial job, nothing to wait for
    std::shared_ptr<AskedPrompts> asked;
    std::function<std::optional<std::string>()> stopReason;
};

// One report application of a job, logged on, and the exports it runs one after another
// with the watchdog and the retries; a serial job has one, a parallel job one per worker.
class ReportWorker {
public:
    ReportWorker(const JobPlan& plan, JobServices& services, prompts::Prompts& table,
                 log::ActivityLog& log, WorkerShare share);
    ReportWorker(const ReportWorker&) = delete;
    ReportWorker& operator=(const ReportWorker&) = delete;

    // Creates the application and logs on with the job's settings; false after the failure
    // has been logged.
    bool startApplication();
    // Exports one report (with a burst run's prompt value), retrying it as the job says; the
    // outcome of its last attempt.
    ReportOutcome runReport(const std::string& name, const std::string& path, std::size_t turn,
                            const std::optional<PromptPreset>& burst);
    // Opens the report, reads whether it asks the prompt, and closes it; a report that cannot
    // be read does not.
    bool asksPrompt(const std::string& path, const std::string& prompt);
    // The job's dates, taken when it started, for every export.
    void setDates(const DateTokens& dates) { m_context.dates = dates; }
    // Where a parallel job's saves wait for the runs before them.
    void setTurns(std::shared_ptr<OutputTurns> turns) { m_context.turns = std::move(turns); }
    // Why the last start failed: the application's or the logon's reason.
    const std::string& startError() const { return m_startError; }
    // Whether a restart failed, so this worker has no application to run reports on.
    bool applicationLost() const { return m_applicationLost; }

    // For a stop: interrupts the running call and, while a report runs, ends the
    // application's processes, which an automation call waits on.
    void interrupt();
    // For the end of the job: interrupts the application; the job then ends the processes of
    // every worker's application with one look at the process table.
    void close();
    // Waits up to the grace time for exports given up on to return.
    void finish(std::chrono::milliseconds grace);

private:
    bool restartApplication();
    void setApplication(std::shared_ptr<reportapp::ReportApplication> application);
    void setReportRunning(bool running);
    void endApplicationProcesses();

    const JobPlan& m_plan;
    JobServices& m_services;
    WorkerShare m_share;
    std::shared_ptr<reportapp::ReportApplication> m_BOApp; // replaced by each creation
    JobContext m_context;
    WatchedExport m_watched;
    bool m_applicationLost = false;
    std::string m_startError;

    // Guards the current application while a stop may read it, and the ending of the
    // application's processes, which a stop and the worker both do.
    std::mutex m_mutex;
    bool m_reportRunning = false;
};

} // namespace vantrel::batch
