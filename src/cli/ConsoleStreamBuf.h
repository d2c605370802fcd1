#pragma once

#include <array>
#include <streambuf>

namespace vantrel::cli {

// A stream buffer over a standard output handle of Windows: on a console the UTF-8 text is
// written as UTF-16 with WriteConsoleW, so it shows right whatever the console's code page;
// to a pipe or a file the UTF-8 bytes go unchanged.
class ConsoleStreamBuf : public std::streambuf {
public:
    // `handle` is a Windows HANDLE; the buffer does not own it.
    explicit ConsoleStreamBuf(void* handle);
    ~ConsoleStreamBuf() override;
    ConsoleStreamBuf(const ConsoleStreamBuf&) = delete;
    ConsoleStreamBuf& operator=(const ConsoleStreamBuf&) = delete;

protected:
    int_type overflow(int_type ch) override;
    int sync() override;

private:
    // Writes what is buffered; on a console a character cut at the end waits unless `all`.
    bool flush(bool all);
    bool writeToConsole(const char* bytes, std::size_t size);
    bool writeBytes(const char* bytes, std::size_t size);

    void* m_handle;
    bool m_console;
    std::array<char, 4096> m_buffer{};
};

} // namespace vantrel::cli
