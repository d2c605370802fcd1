#include "cli/ErrorTerminal.h"

namespace vantrel::cli {

// The progress line redraws itself with terminal escapes, which a Windows console shows as
// text unless it is switched to them, so it stays off there for now.
bool standardErrorIsTerminal() {
    return false;
}

} // namespace vantrel::cli
