#pragma once

#include "batch/JobObserver.h"
#include "batch/JobResult.h"
#include "batch/JobServices.h"
#include "batch/JobSpec.h"
#include "batch/JobSpecError.h"

namespace vantrel::batch {

// Runs one job as both front ends run it: settles its folders and reports, fills a prompt
// table from its presets, and runs the Start command's job from "Job started at" to "Job
// finished at". The observer follows each report and may stop the job between two. Throws
// JobSpecError, before anything is logged, when the source folder cannot be listed, the
// presets do not fit the prompt table, a token is unknown or the burst's values cannot be
// used.
JobResult runJob(const JobSpec& spec, JobServices& services, JobObserver& observer);

} // namespace vantrel::batch
