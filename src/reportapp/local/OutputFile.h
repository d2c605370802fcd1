#pragma once

#include "reportapp/local/FileHandle.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace vantrel::reportapp::local {

// A file written through a large buffer of its own, for exporters that stream their
// document in many small pieces.
class OutputFile {
public:
    // The most that room() hands out at once.
    static constexpr std::size_t kRoomLimit = 1 << 16;

    // Opens (and empties) the file; throws std::runtime_error naming the path and the cause.
    explicit OutputFile(std::string path);
    // Writes to the file at path open as `file` (from where it stands), else opens the path.
    OutputFile(std::string path, FileHandle file);

    void write(std::string_view text) {
        if (text.size() > kBufferSize - m_used)
            writeLarge(text);
        else {
            std::memcpy(m_buffer.get() + m_used, text.data(), text.size());
            m_used += text.size();
        }
    }
    void write(char c) {
        if (m_used == kBufferSize)
            flush();
        m_buffer[m_used++] = c;
    }
    // Answers room for the next `size` bytes (at most kRoomLimit), which the caller fills
    // before its next call, so a writer can copy and change its text in one pass.
    char* room(std::size_t size) {
        if (size > kBufferSize - m_used)
            flush();
        char* at = m_buffer.get() + m_used;
        m_used += size;
        return at;
    }
    // Writes what is buffered and closes; a write error found only now throws as well.
    void close();

private:
    static constexpr std::size_t kBufferSize = 1 << 20;
    static_assert(kRoomLimit <= kBufferSize);

    void writeLarge(std::string_view text);
    void flush();
    void writeOut(const char* data, std::size_t size);
    [[noreturn]] void fail();

    std::string m_path;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_used = 0;
    FileHandle m_file;
};

} // namespace vantrel::reportapp::local
