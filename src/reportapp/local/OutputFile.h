#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace vantrel::reportapp::local {

// A file written through a large buffer, for exporters that stream their document.
class OutputFile {
public:
    // Opens (and empties) the file; throws std::runtime_error naming the path and the cause.
    explicit OutputFile(std::string path);

    void write(std::string_view text) {
        if (std::fwrite(text.data(), 1, text.size(), m_file.get()) != text.size())
            fail();
    }
    void write(char c) {
        if (std::fputc(c, m_file.get()) == EOF)
            fail();
    }
    // Flushes and closes; a write error found only now throws as well.
    void close();

private:
    [[noreturn]] void fail();

    struct Close {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::string m_path;
    std::unique_ptr<std::FILE, Close> m_file;
};

} // namespace vantrel::reportapp::local
