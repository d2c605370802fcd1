#pragma once

#include "batch/JobResult.h"

namespace vantrel::cli {

// Exit statuses of vantrel-batch, for schedulers; a job's own come from its result.
using batch::kExitCouldNotRun;              // no report application, or the logon failed
using batch::kExitNothingToRun;             // no report in the folder, or none selected
using batch::kExitOk;                       // every selected report exported; or the walk ran
using batch::kExitSomeFailed;               // at least one selected report failed
using batch::kExitSummaryNotDelivered;      // the exports are fine, the JSON summary is not
inline constexpr int kExitUsage = 64;       // the command line is wrong
inline constexpr int kExitSignalBase = 128; // + the number of the signal that stopped the job

} // namespace vantrel::cli
