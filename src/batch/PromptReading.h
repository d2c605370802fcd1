#pragma once

#include "batch/JobObserver.h"
#include "batch/JobServices.h"
#include "batch/JobSpec.h"
#include "batch/JobSpecError.h"
#include "logon/BOLogin.h"
#include "prompts/Prompts.h"

#include <string>
#include <vector>

namespace vantrel::batch {

// What a prompt reading found.
struct PromptReading {
    std::vector<std::string> names; // the names new to the table, in the order they were met
    logon::LoginOutcome login = logon::LoginOutcome::NoApplication;
};

// The prompt reading walk over a job's reports, as both front ends run it: logs on with the
// reader's logon (each empty field takes the job's user, password or CMS) and the job's
// logon type, adds the prompt names of each report to the table, and ends the report
// application's processes. A stop request skips the reports not yet read. Throws
// JobSpecError, before anything is logged, when the source folder cannot be listed.
PromptReading readPrompts(const JobSpec& spec, JobServices& services, prompts::Prompts& table,
                          JobObserver& observer);

} // namespace vantrel::batch
