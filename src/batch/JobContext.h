#pragma once

#include "batch/Clock.h"
#include "batch/RunSettings.h"
#include "log/ActivityLog.h"
#include "prompts/Prompts.h"
#include "reportapp/ReportApplication.h"

#include <memory>

namespace vantrel::batch {

// What a job and the export of one report work with; the front end owns each of these.
struct JobContext {
    RunSettings& settings;
    std::shared_ptr<reportapp::ReportApplication>& BOApp; // replaced by each creation
    prompts::Prompts& prompts;
    Clock& clock;
    log::ActivityLog& log;
};

} // namespace vantrel::batch
