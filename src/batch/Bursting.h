#pragma once

#include "batch/JobSpec.h"
#include "batch/JobSpecError.h"

#include <string>
#include <vector>

namespace vantrel::batch {

// A burst as the command line and job files give it: "NAME=V1,V2,..." or "NAME=@FILE".
// Throws JobSpecError when it has no "=", no prompt name or no values.
Burst parseBurst(const std::string& text);

// The same from a prompt name and its values' text ("V1,V2" or "@FILE").
Burst burstOf(const std::string& prompt, const std::string& values);

// The values' text parseBurst reads back: "V1,V2" or "@FILE".
std::string burstValuesText(const Burst& burst);

// The values to run, read from the file when the burst names one. Throws JobSpecError for
// a file that cannot be read, an empty value, a value given twice or a control character.
std::vector<std::string> burstValues(const Burst& burst);

} // namespace vantrel::batch
