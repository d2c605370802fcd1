#pragma once

#include "batch/JobContext.h"

#include <string>

namespace vantrel::batch {

// What an export leaves for the run summary.
struct ExportDetails {
    std::string outputPath; // empty when it was never built
    std::string lastError;  // the description logged at the end, empty on success
};

// Opens, optionally answers the prompts of, refreshes and exports one report. Every step
// runs whatever failed before it; only the last failure's description is logged, at the
// end. True when no step failed.
bool ExportReport(JobContext& context, const std::string& strDoc, ExportDetails* details = nullptr);

} // namespace vantrel::batch
