#pragma once

#include "batch/Clock.h"
#include "batch/JobStopper.h"
#include "env/ProcessTable.h"
#include "log/ActivityLog.h"
#include "reportapp/ReportApplication.h"

#include <string>

namespace vantrel::batch {

// The passwords of one run. The front end reads them where the job says (standard input, a
// file, the window's password box, the credential store) just before the run; they are
// never logged, shown or written to a job file.
struct Passwords {
    std::string logon;  // the job's
    std::string reader; // the prompt reading's own; empty: the job's
};

// What a run works with besides its job; the front end owns each, and each must outlive
// the run.
struct JobServices {
    reportapp::ReportApplicationFactory& factory;
    env::ProcessTable& processes;
    Clock& clock;
    log::ActivityLog& log;
    Passwords passwords;
    JobStopper* stopper = nullptr; // none: only the observer stops the job
};

} // namespace vantrel::batch
