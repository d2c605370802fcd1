#pragma once

#include <array>
#include <streambuf>
#include <string>

namespace vantrel::cli {

// A stream buffer over the standard input handle of Windows: what is typed on a console is
// read as UTF-16 with ReadConsoleW and handed on as UTF-8, whatever the console's code page;
// a pipe or a file is read as its bytes.
class ConsoleInputBuf : public std::streambuf {
public:
    // `handle` is a Windows HANDLE; the buffer does not own it.
    explicit ConsoleInputBuf(void* handle);
    ConsoleInputBuf(const ConsoleInputBuf&) = delete;
    ConsoleInputBuf& operator=(const ConsoleInputBuf&) = delete;

protected:
    int_type underflow() override;

private:
    bool readConsole();
    bool readBytes();

    void* m_handle;
    bool m_console;
    std::string m_text;
    std::wstring m_pending; // a high surrogate whose low half has not been read yet
};

} // namespace vantrel::cli
