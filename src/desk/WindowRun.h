#pragma once

#include "batch/Clock.h"
#include "batch/JobObserver.h"
#include "batch/JobSpec.h"
#include "env/ProcessTable.h"
#include "log/ActivityLog.h"
#include "logon/PromptReaderValues.h"
#include "prompts/Prompts.h"
#include "reportapp/ReportApplication.h"

#include <functional>
#include <string>
#include <vector>

namespace vantrel::desk {

// What a run of the window works with.
struct WindowRunServices {
    reportapp::ReportApplicationFactory& factory;
    env::ProcessTable& processes;
    batch::Clock& clock;
    prompts::Prompts& prompts;
    log::ActivityLog& log;
};

// Runs the job the window started with the typed password; the summary line, empty when
// the job could not run.
std::string runWindowJob(const batch::JobSpec& job, const std::string& password,
                         WindowRunServices services, batch::JobObserver& observer);

// Reads the prompt names of the job's reports into the prompt table; the names new to it.
// A stop request ends the walk after the current report.
std::vector<std::string> readWindowPrompts(const batch::JobSpec& job, const std::string& password,
                                           logon::PromptReaderValues reader,
                                           WindowRunServices services,
                                           const std::function<bool()>& stopRequested);

} // namespace vantrel::desk
