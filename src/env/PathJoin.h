#pragma once

#include <string>
#include <string_view>

namespace vantrel::env {

// The platform's separator: '\' on Windows, '/' elsewhere.
char pathSeparator();

// Folder, separator and name, with no test for a separator already at the folder's end.
std::string joinPath(std::string_view folder, std::string_view name);

} // namespace vantrel::env
