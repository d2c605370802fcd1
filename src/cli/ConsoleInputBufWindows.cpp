#include "cli/ConsoleInputBuf.h"

#include "reportapp/com/WideText.h"

#include <windows.h>

namespace vantrel::cli {
namespace {

bool isConsoleInput(HANDLE handle) {
    DWORD mode = 0;
    return handle && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

} // namespace

ConsoleInputBuf::ConsoleInputBuf(void* handle)
    : m_handle(handle), m_console(isConsoleInput(handle)) {}

ConsoleInputBuf::int_type ConsoleInputBuf::underflow() {
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    const bool read = m_console ? readConsole() : readBytes();
    if (!read || m_text.empty())
        return traits_type::eof();
    setg(m_text.data(), m_text.data(), m_text.data() + m_text.size());
    return traits_type::to_int_type(*gptr());
}

bool ConsoleInputBuf::readConsole() {
    std::array<wchar_t, 1024> chunk{};
    DWORD count = 0;
    do {
        if (!ReadConsoleW(m_handle, chunk.data(), static_cast<DWORD>(chunk.size()), &count,
                          nullptr) ||
            count == 0)
            return false;
        // Ctrl+Z at the start of a line ends the input, as it does for a console program.
        if (m_pending.empty() && chunk[0] == L'\x1A')
            return false;
        m_pending.append(chunk.data(), count);
    } while (m_pending.size() == 1 && IS_HIGH_SURROGATE(m_pending[0]));
    std::wstring whole;
    whole.swap(m_pending);
    if (IS_HIGH_SURROGATE(whole.back())) {
        m_pending.assign(1, whole.back());
        whole.pop_back();
    }
    m_text = reportapp::com::toUtf8(whole);
    return true;
}

bool ConsoleInputBuf::readBytes() {
    std::array<char, 4096> chunk{};
    DWORD count = 0;
    if (!ReadFile(m_handle, chunk.data(), static_cast<DWORD>(chunk.size()), &count, nullptr) ||
        count == 0)
        return false;
    m_text.assign(chunk.data(), count);
    return true;
}

} // namespace vantrel::cli
