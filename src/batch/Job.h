#pragma once

#include "batch/JobContext.h"
#include "batch/JobObserver.h"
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
        env::ProcessTable& processes, JobObserver* observer = nullptr);

    // The whole job, from "Job started at" to "Job finished at".
    JobOutcome StartBO();

    // The loop over the selected entries of the source file list.
    void RunAndCallExport();

private:
    JobContext m_context;
    reportapp::ReportApplicationFactory& m_factory;
    env::ProcessTable& m_processes;
    JobObserver* m_observer; // not owned; may be null
    JobObserver m_noObserver;
    std::size_t m_failed = 0;
};

} // namespace vantrel::batch
