#pragma once

namespace vantrel::cli {

// Whether the process's standard error is a terminal, not a pipe or a file.
bool standardErrorIsTerminal();

} // namespace vantrel::cli
