#include "cli/ErrorTerminal.h"

#include <unistd.h>

namespace vantrel::cli {

bool standardErrorIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

} // namespace vantrel::cli
