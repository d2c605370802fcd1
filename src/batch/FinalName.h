#pragma once

#include "batch/Clock.h"
#include "batch/JobSpec.h"

#include <string>

namespace vantrel::batch {

// The base name of an output file: the document's name, or with an affix, yesterday's date
// (Date) or the current moment (DateTime) joined by "_" before or after it. The clock is
// read at each call.
std::string FinalName(AffixKind kind, AffixPlace place, Clock& clock, const std::string& strDoc);

} // namespace vantrel::batch
