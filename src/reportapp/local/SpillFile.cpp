#include "reportapp/local/SpillFile.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantrel::reportapp::local {

namespace {

[[noreturn]] void fail(const char* what, int error) {
    throw std::runtime_error(std::string(what) + " a temporary file: " +
                             (error != 0 ? std::strerror(error) : "unexpected end of file"));
}

} // namespace

SpillFile::SpillFile() : m_file(std::tmpfile()) {
    if (!m_file) {
        fail("cannot create", errno);
    }
}

void SpillFile::append(const void* data, std::size_t size) {
    if (size == 0) {
        return;
    }
    errno = 0;
    if (std::fwrite(data, 1, size, m_file.get()) != size) {
        fail("cannot write", errno);
    }
    m_size += size;
}

void SpillFile::rewind() {
    errno = 0;
    if (std::fflush(m_file.get()) != 0 || std::fseek(m_file.get(), 0, SEEK_SET) != 0) {
        fail("cannot read back", errno);
    }
}

void SpillFile::copyNext(std::uint64_t length, const Sink& sink) {
    std::vector<std::uint8_t> chunk(
        static_cast<std::size_t>(std::min<std::uint64_t>(length, 1 << 16)));
    while (length > 0) {
        const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(length, chunk.size()));
        errno = 0;
        if (std::fread(chunk.data(), 1, wanted, m_file.get()) != wanted) {
            fail("cannot read back", errno);
        }
        sink(chunk.data(), wanted);
        length -= wanted;
    }
}

} // namespace vantrel::reportapp::local
