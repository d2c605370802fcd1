#pragma once

#include "batch/JobContext.h"

#include <string>

namespace vantrel::batch {

// Opens, optionally answers the prompts of, refreshes and exports one report. Every step
// runs whatever failed before it; only the last failure's description is logged, at the
// end. True when no step failed.
bool ExportReport(JobContext& context, const std::string& strDoc);

} // namespace vantrel::batch
