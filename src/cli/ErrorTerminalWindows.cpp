#include "cli/ErrorTerminal.h"

namespace vantrel::cli {

// The progress line redraws itself with terminal escapes, which a Windows console shows as
// text unless it is switched to them; Wine's console takes that switch and still shows them as
// text, so the redraw cannot be checked there and stays off.
bool standardErrorIsTerminal() {
    return false;
}

} // namespace vantrel::cli
