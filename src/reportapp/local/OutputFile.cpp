#include "reportapp/local/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace vantrel::reportapp::local {

OutputFile::OutputFile(std::string path) : m_path(std::move(path)) {
    m_file.reset(std::fopen(m_path.c_str(), "wb"));
    if (!m_file)
        fail();
    std::setvbuf(m_file.get(), nullptr, _IONBF, 0);
    m_buffer.reserve(kFlushSize + 4096);
}

void OutputFile::flush() {
    if (!m_buffer.empty() &&
        std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file.get()) != m_buffer.size())
        fail();
    m_buffer.clear();
}

void OutputFile::close() {
    if (!m_file)
        return;
    flush();
    if (std::fclose(m_file.release()) != 0)
        fail();
}

void OutputFile::fail() {
    throw std::runtime_error("Cannot write \"" + m_path + "\": " + std::strerror(errno));
}

} // namespace vantrel::reportapp::local
