#pragma once

#include <string>

namespace vantrel::jobfile {

// Moves a file over another in one step, replacing the one that was there; false with the
// cause in `why` when it could not. FileReplacePosix.cpp or FileReplaceWindows.cpp defines it.
bool replaceFile(const std::string& from, const std::string& to, std::string& why);

} // namespace vantrel::jobfile
