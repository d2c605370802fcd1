#pragma once

#include <string>

namespace vantrel::env {

// The folder a job names, or the current folder when it names none.
std::string folderOrCurrent(const std::string& folder);

// The folder a job names as an absolute path (the current folder when it names none), for
// engines that take only full output paths; an absolute folder stays as it was given.
std::string absoluteFolder(const std::string& folder);

} // namespace vantrel::env
