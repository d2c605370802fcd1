/*
 * Clears the terminal's echo flag and puts the saved local flags back at the end.
 */
#include "cli/TerminalEchoOff.h"

#include <termios.h>
#include <unistd.h>

namespace vantrel::cli {

TerminalEchoOff::TerminalEchoOff(std::ostream& prompt) : m_prompt(prompt) {
    if (!isatty(STDIN_FILENO))
        return;
    termios settings{};
    if (tcgetattr(STDIN_FILENO, &settings) != 0)
        return;
    m_saved = settings.c_lflag;
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &settings) != 0)
        return;
    // Set only once the echo is off: an earlier return leaves nothing to restore.
    m_restore = true;
    m_prompt << "Password: " << std::flush;
}

TerminalEchoOff::~TerminalEchoOff() {
    if (!m_restore)
        return;
    termios settings{};
    // Read afresh, so that only the local flags go back.
    if (tcgetattr(STDIN_FILENO, &settings) == 0) {
        settings.c_lflag = static_cast<tcflag_t>(m_saved);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &settings);
    }
    m_prompt << '\n' << std::flush;
}

} // namespace vantrel::cli
