#include "cli/ConsoleStreamBuf.h"

#include "cli/Utf8Cut.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace vantrel::cli {

ConsoleStreamBuf::ConsoleStreamBuf(void* handle)
    : m_handle(handle),
      // A console opened for writing only (a redirection to CON) refuses GetConsoleMode, so a
      // character device is tried as a console and falls back to bytes if it is none.
      m_console(handle && handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_CHAR) {
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
}

ConsoleStreamBuf::~ConsoleStreamBuf() {
    flush(true);
}

ConsoleStreamBuf::int_type ConsoleStreamBuf::overflow(int_type ch) {
    if (!flush(false))
        return traits_type::eof();
    if (traits_type::eq_int_type(ch, traits_type::eof()))
        return traits_type::not_eof(ch);
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
    return ch;
}

int ConsoleStreamBuf::sync() {
    return flush(false) ? 0 : -1;
}

bool ConsoleStreamBuf::flush(bool all) {
    const std::size_t size = static_cast<std::size_t>(pptr() - pbase());
    const std::size_t ready =
        m_console && !all ? completeUtf8Length(std::string_view(pbase(), size)) : size;
    const bool written = m_console ? writeToConsole(pbase(), ready) : writeBytes(pbase(), ready);
    std::memmove(m_buffer.data(), pbase() + ready, size - ready);
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    pbump(static_cast<int>(size - ready));
    return written;
}

bool ConsoleStreamBuf::writeToConsole(const char* bytes, std::size_t size) {
    if (size == 0)
        return true;
    const int length = MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(size), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(size), text.data(), length);
    for (std::size_t done = 0; done < text.size();) {
        DWORD written = 0;
        if (!WriteConsoleW(m_handle, text.data() + done, static_cast<DWORD>(text.size() - done),
                           &written, nullptr) ||
            written == 0) {
            if (done > 0)
                return false;
            // No console after all (the NUL device, say): the bytes go as they are.
            m_console = false;
            return writeBytes(bytes, size);
        }
        done += written;
    }
    return true;
}

bool ConsoleStreamBuf::writeBytes(const char* bytes, std::size_t size) {
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(m_handle, bytes, static_cast<DWORD>(size), &written, nullptr) ||
            written == 0)
            return false;
        bytes += written;
        size -= written;
    }
    return true;
}

} // namespace vantrel::cli
