#pragma once

#include "log/ActivityLog.h"
#include "prompts/Prompts.h"
#include "reportapp/ReportDocument.h"

namespace vantrel::prompts {

// Answers each prompt of an open document from the values set in the prompt table (a name
// only listed is left alone); the first failure ends the whole operation, and values
// applied before it stay applied.
void SetPrompts(reportapp::ReportDocument& bodoc, const Prompts& table, log::ActivityLog& log);

} // namespace vantrel::prompts
