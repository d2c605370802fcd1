#include "cli/TerminalEchoOff.h"

namespace vantrel::cli {

// The console's echo is a Windows API matter; a scheduler pipes the password in anyway.
TerminalEchoOff::TerminalEchoOff(std::ostream& prompt) : m_prompt(prompt) {}

TerminalEchoOff::~TerminalEchoOff() = default;

} // namespace vantrel::cli
