#pragma once

#include <string>
#include <string_view>

namespace vantrel::env {

// A form of a path under which two paths that name the same file on this platform's usual
// file systems compare equal: as it is on POSIX, in upper case on Windows.
std::string pathKey(std::string_view path);

} // namespace vantrel::env
