#pragma once

#include <cstddef>

namespace vantrel::cli {

// Whether the process's standard error is a terminal (on Windows a console), not a pipe or a
// file.
bool standardErrorIsTerminal();

// The width in columns of the terminal on standard error, read anew at each call since the
// window may change; 0 when it is not known.
std::size_t standardErrorColumns();

} // namespace vantrel::cli
