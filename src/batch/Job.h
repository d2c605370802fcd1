#pragma once

#include "batch/JobContext.h"
#include "batch/JobObserver.h"
#include "batch/JobPlan.h"
#include "batch/JobResult.h"
#include "batch/JobServices.h"
#include "batch/WatchedExport.h"
#include "reportapp/ReportApplication.h"

#include <memory>

namespace vantrel::batch {

// The Start command's job: log on, export every selected report in the folder's order, then
// end the report application's processes. Everything it is given must outlive it.
class Job {
public:
    Job(const JobPlan& plan, JobServices& services, prompts::Prompts& table,
        JobObserver& observer);
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    // The whole job, from "Job started at" to "Job finished at".
    JobOutcome StartBO();

    // The loop over the selected reports.
    void RunAndCallExport();

private:
    // Creates the application into BOApp and logs on with the job's settings; false after
    // the failure has been logged.
    bool startApplication();
    // Ends the report application and starts a fresh one, logged on as before.
    bool restartApplication();
    // Exports one report with the watchdog and retries; true when it was exported.
    bool runReport(const std::string& name, const std::string& path);

    const JobPlan& m_plan;
    JobServices& m_services;
    JobObserver& m_observer;
    std::shared_ptr<reportapp::ReportApplication> m_BOApp; // replaced by each creation
    JobContext m_context;
    WatchedExport m_watched;
    std::size_t m_failed = 0;
    bool m_applicationLost = false;
};

} // namespace vantrel::batch
