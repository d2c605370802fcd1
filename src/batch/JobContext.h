#pragma once

#include "batch/AskedPrompts.h"
#include "batch/Clock.h"
#include "batch/DateTokens.h"
#include "batch/JobSpec.h"
#include "batch/WrittenOutputs.h"
#include "log/ActivityLog.h"
#include "prompts/Prompts.h"
#include "reportapp/ReportApplication.h"

#include <atomic>
#include <memory>
#include <optional>

namespace vantrel::batch {

// What a job and the export of one report work with; the front end owns each of these.
struct JobContext {
    const JobSpec& spec; // with its folders settled, as JobPlan gives it
    std::shared_ptr<reportapp::ReportApplication>& BOApp; // replaced by each creation
    prompts::Prompts& prompts;
    Clock& clock;
    log::ActivityLog& log;
    // Set when the job has given up on this export: no further step runs.
    const std::atomic<bool>* cancelled = nullptr;
    // The outputs written so far in this job; none means no report is checked against another.
    std::shared_ptr<WrittenOutputs> outputs = nullptr;
    // Set when the whole job is stopping: no further step of any export runs. Shared, as
    // an export the job gave up on may outlive the job.
    std::shared_ptr<const std::atomic<bool>> stopping = nullptr;
    // The prompts the opened reports ask, when the job answers prompts; none: not gathered.
    std::shared_ptr<AskedPrompts> asked = nullptr;
    // The job's dates, taken when it started; none: the clock is read where they are needed.
    std::optional<DateTokens> dates = std::nullopt;
    // The prompt and value of a burst run; none: the report runs once.
    std::optional<PromptPreset> burst = std::nullopt;
};

} // namespace vantrel::batch
