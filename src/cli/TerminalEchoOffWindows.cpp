/*
 * Takes the echo flag out of the console's input mode and puts the whole saved mode back at the
 * end.
 */
#include "cli/TerminalEchoOff.h"

#include <windows.h>

namespace vantrel::cli {

TerminalEchoOff::TerminalEchoOff(std::ostream& prompt) : m_prompt(prompt) {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    // GetConsoleMode fails for a pipe or a file, so redirected input gets no prompt.
    if (!input || input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &mode))
        return;
    if (!SetConsoleMode(input, mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)))
        return;
    m_saved = mode;
    m_restore = true;
    m_prompt << "Password: " << std::flush;
}

TerminalEchoOff::~TerminalEchoOff() {
    if (!m_restore)
        return;
    SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), static_cast<DWORD>(m_saved));
    m_prompt << '\n' << std::flush;
}

} // namespace vantrel::cli
