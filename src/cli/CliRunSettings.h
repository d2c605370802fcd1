#pragma once

#include "batch/RunSettingsValues.h"
#include "cli/CliOptions.h"

#include <string>

namespace vantrel::cli {

// The run settings a job reads, filled from the options: the source folder's report entries,
// selected as --report asks (all of them without it), and every other field as given.
// Throws UsageError for a source folder that does not exist and for a --report name that is
// no entry of it.
batch::RunSettingsValues makeRunSettings(const CliOptions& options, const std::string& password);

// The folder an option names, or the current folder when it was left out.
std::string folderOrCurrent(const std::string& folder);

// The folder an option names as an absolute path (the current folder when it was left out),
// for engines that take only full output paths; an absolute folder stays as it was given.
std::string absoluteFolder(const std::string& folder);

} // namespace vantrel::cli
