#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace vantrel::reportapp::local {

// Bytes too many to keep in memory, written once and then read back in order. The first
// 256 KiB stay in memory, so a small document creates no file; past them they go to an
// unnamed temporary file that vanishes when closed, so nothing is left behind after a failure.
class SpillFile {
public:
    using Sink = std::function<void(const std::uint8_t*, std::size_t)>;

    void append(const void* data, std::size_t size);
    std::uint64_t size() const { return m_size; }

    // Starts reading from the beginning; copyNext hands the next `length` bytes to sink
    // in chunks.
    void rewind();
    void copyNext(std::uint64_t length, const Sink& sink);

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::string m_memory;   // the bytes while there is no file
    std::size_t m_read = 0; // how many of m_memory copyNext has handed out
    std::unique_ptr<std::FILE, Closer> m_file;
    std::uint64_t m_size = 0;
};

} // namespace vantrel::reportapp::local
