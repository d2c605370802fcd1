/*
 * Gathers bytes in a string until an append would pass the limit, then moves them all to a
 * temporary file and writes there from then on. Appending comes first, then rewind, then copyNext
 * calls that each continue where the last one ended. Failures of the file, and reading past the
 * end, throw std::runtime_error.
 */
#include "reportapp/local/SpillFile.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantrel::reportapp::local {

namespace {

// Creating a temporary file costs more than a small document's bytes, so that many stay in
// memory.
constexpr std::size_t kMemoryLimit = 256 * 1024;

[[noreturn]] void fail(const char* what, int error) {
    throw std::runtime_error(std::string(what) + " a temporary file: " +
                             (error != 0 ? std::strerror(error) : "unexpected end of file"));
}

} // namespace

void SpillFile::append(const void* data, std::size_t size) {
    if (size == 0) {
        return;
    }
    if (!m_file) {
        // A total of exactly 262144 bytes still fits; one more creates the file.
        if (m_memory.size() + size <= kMemoryLimit) {
            m_memory.append(static_cast<const char*>(data), size);
            m_size += size;
            return;
        }
        m_file.reset(std::tmpfile());
        if (!m_file) {
            fail("cannot create", errno);
        }
        std::string memory;
        memory.swap(m_memory);
        // The nested append finds m_file set, writes the old bytes there and counts them again,
        // hence the zero.
        m_size = 0;
        append(memory.data(), memory.size());
    }
    errno = 0;
    if (std::fwrite(data, 1, size, m_file.get()) != size) {
        fail("cannot write", errno);
    }
    m_size += size;
}

void SpillFile::rewind() {
    m_read = 0;
    if (!m_file) {
        return;
    }
    errno = 0;
    // C requires a flush or a seek between writing a stream and reading it.
    if (std::fflush(m_file.get()) != 0 || std::fseek(m_file.get(), 0, SEEK_SET) != 0) {
        fail("cannot read back", errno);
    }
}

void SpillFile::copyNext(std::uint64_t length, const Sink& sink) {
    if (!m_file) {
        // Subtracting keeps a huge length from overflowing a sum; m_read never passes the size.
        if (length > m_memory.size() - m_read) {
            fail("cannot read back", 0);
        }
        const auto size = static_cast<std::size_t>(length);
        if (size > 0) {
            sink(reinterpret_cast<const std::uint8_t*>(m_memory.data()) + m_read, size);
        }
        m_read += size;
        return;
    }
    // A length of 150000 reaches sink as 65536, 65536 and 18928 bytes.
    std::vector<std::uint8_t> chunk(
        static_cast<std::size_t>(std::min<std::uint64_t>(length, 1 << 16)));
    while (length > 0) {
        const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(length, chunk.size()));
        // A short read at the end of the file may leave errno alone, and zero is what fail reports
        // as an unexpected end.
        errno = 0;
        if (std::fread(chunk.data(), 1, wanted, m_file.get()) != wanted) {
            fail("cannot read back", errno);
        }
        sink(chunk.data(), wanted);
        length -= wanted;
    }
}

} // namespace vantrel::reportapp::local
