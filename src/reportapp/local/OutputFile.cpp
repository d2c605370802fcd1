#include "reportapp/local/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace vantrel::reportapp::local {

OutputFile::OutputFile(std::string path) : m_path(std::move(path)) {
    m_file.reset(std::fopen(m_path.c_str(), "wb"));
    if (!m_file)
        fail();
    std::setvbuf(m_file.get(), nullptr, _IOFBF, 1 << 16);
}

void OutputFile::close() {
    std::FILE* file = m_file.release();
    if (!file)
        return;
    const bool flushed = std::fflush(file) == 0;
    const int savedErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!flushed) {
        errno = savedErrno;
        fail();
    }
    if (!closed)
        fail();
}

void OutputFile::fail() {
    throw std::runtime_error("Cannot write \"" + m_path + "\": " + std::strerror(errno));
}

} // namespace vantrel::reportapp::local
