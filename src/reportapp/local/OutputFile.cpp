/*
 * Small pieces collect in one buffer and go to the file when it runs short of room or on close,
 * while larger text first flushes it, which keeps the output in order.
 */
#include "reportapp/local/OutputFile.h"

#include <cerrno>
#include <stdexcept>

namespace vantrel::reportapp::local {

OutputFile::OutputFile(std::string path) : OutputFile(std::move(path), FileHandle()) {}

OutputFile::OutputFile(std::string path, FileHandle file)
    : m_path(std::move(path)), m_buffer(std::make_unique_for_overwrite<char[]>(kBufferSize)),
      m_file(std::move(file)) {
    if (!m_file)
        m_file.reset(std::fopen(m_path.c_str(), "wb"));
    if (!m_file)
        fail();
    // The class buffers already, so stdio's own buffer would just add a second copy.
    std::setvbuf(m_file.get(), nullptr, _IONBF, 0);
}

void OutputFile::writeLarge(std::string_view text) {
    flush();
    // A piece as large as the buffer gains nothing from a copy into it.
    if (text.size() >= kBufferSize)
        writeOut(text.data(), text.size());
    else
        write(text);
}

void OutputFile::flush() {
    writeOut(m_buffer.get(), m_used);
    m_used = 0;
}

void OutputFile::writeOut(const char* data, std::size_t size) {
    if (size && std::fwrite(data, 1, size, m_file.get()) != size)
        fail();
}

void OutputFile::close() {
    if (!m_file)
        return;
    flush();
    // The handle is released first, so it is not closed twice, and a second close returns early.
    if (std::fclose(m_file.release()) != 0)
        fail();
}

void OutputFile::fail() {
    throw std::runtime_error("Cannot write \"" + m_path + "\": " + std::strerror(errno));
}

} // namespace vantrel::reportapp::local
