#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace vantrel::reportapp::local {

// A file written through a large buffer of its own, for exporters that stream their
// document in many small pieces.
class OutputFile {
public:
    // Opens (and empties) the file; throws std::runtime_error naming the path and the cause.
    explicit OutputFile(std::string path);

    void write(std::string_view text) {
        m_buffer.append(text);
        if (m_buffer.size() >= kFlushSize)
            flush();
    }
    void write(char c) {
        m_buffer.push_back(c);
        if (m_buffer.size() >= kFlushSize)
            flush();
    }
    // Writes what is buffered and closes; a write error found only now throws as well.
    void close();

private:
    static constexpr std::size_t kFlushSize = 1 << 16;

    void flush();
    [[noreturn]] void fail();

    struct Close {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::string m_path;
    std::string m_buffer;
    std::unique_ptr<std::FILE, Close> m_file;
};

} // namespace vantrel::reportapp::local
