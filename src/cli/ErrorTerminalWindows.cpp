#include "cli/ErrorTerminal.h"

#include <cstdio>
#include <io.h>

namespace vantrel::cli {

bool standardErrorIsTerminal() {
    return _isatty(_fileno(stderr)) != 0;
}

} // namespace vantrel::cli
