#pragma once

#include "batch/JobContext.h"
#include "batch/JobObserver.h"
#include "batch/JobOptions.h"
#include "batch/WatchedExport.h"
#include "env/ProcessTable.h"
#include "reportapp/ReportApplication.h"

namespace vantrel::batch {

// What a job ended with, for the command line's exit status.
enum class JobOutcome { AllExported, SomeFailed, CouldNotRun };

// The Start command's job: log on, export every selected report in list order, then end
// the report application's processes.
class Job {
public:
    Job(JobContext context, reportapp::ReportApplicationFactory& factory,
        env::ProcessTable& processes, JobObserver* observer = nullptr, JobOptions options = {});

    // The whole job, from "Job started at" to "Job finished at".
    JobOutcome StartBO();

    // The loop over the selected entries of the source file list.
    void RunAndCallExport();

private:
    // Creates the application into BOApp and logs on with the main window's settings;
    // false after the failure has been logged.
    bool startApplication();
    // Ends the report application and starts a fresh one, logged on as before.
    bool restartApplication();
    // Exports one report with the watchdog and retries; true when it was exported.
    bool runReport(const std::string& name, const std::string& path);

    JobContext m_context;
    reportapp::ReportApplicationFactory& m_factory;
    env::ProcessTable& m_processes;
    JobObserver* m_observer; // not owned; may be null
    JobObserver m_noObserver;
    JobOptions m_options;
    WatchedExport m_watched;
    std::size_t m_failed = 0;
    bool m_applicationLost = false;
};

} // namespace vantrel::batch
