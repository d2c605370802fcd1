#pragma once

#include <ostream>

namespace vantrel::cli {

// While it lives, what is typed on a terminal at standard input is not shown, so a password
// typed for --password-stdin stays hidden; does nothing when standard input is no terminal.
class TerminalEchoOff {
public:
    // Asks for the password on `prompt` when standard input is a terminal.
    explicit TerminalEchoOff(std::ostream& prompt);
    ~TerminalEchoOff();
    TerminalEchoOff(const TerminalEchoOff&) = delete;
    TerminalEchoOff& operator=(const TerminalEchoOff&) = delete;

private:
    std::ostream& m_prompt;
    bool m_restore = false;
    unsigned long m_saved = 0;
};

} // namespace vantrel::cli
