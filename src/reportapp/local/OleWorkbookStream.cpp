/*
 * Writes one "Workbook" stream into an OLE compound file through libgsf, collecting small writes
 * into chunks. Three libgsf outputs are stacked: the stream inside the container, the container
 * inside a sink over a C file. The caller writes and then must call close, which completes them
 * from the inside out. An object destroyed before that marks the file as failed instead of
 * completing it.
 */
#include "reportapp/local/OleWorkbookStream.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-output.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace vantrel::reportapp::local {

namespace {

constexpr std::size_t kChunk = 1 << 16;

} // namespace

void OleWorkbookStream::Unref::operator()(void* object) const {
    g_object_unref(object);
}

OleWorkbookStream::OleWorkbookStream(const std::string& path, FileHandle file)
    : m_handle(std::move(file)) {
    // libgsf given a path would write a temporary file of its own beside it and rename
    // that; handed an open file, it writes exactly there, and the caller places the file.
    errno = 0;
    // A file handed in is used as it is; the path is opened only when there is none.
    if (!m_handle)
        m_handle.reset(std::fopen(path.c_str(), "wb"));
    if (!m_handle) {
        throw std::runtime_error(std::strerror(errno != 0 ? errno : EIO));
    }
    // TRUE keeps libgsf from closing the C file, which stays owned by `m_handle`.
    m_sink.reset(gsf_output_stdio_new_FILE(path.c_str(), m_handle.get(), TRUE));
    if (!m_sink) {
        throw std::runtime_error("cannot start the file");
    }
    m_file.reset(gsf_outfile_msole_new(m_sink.get()));
    if (m_file) {
        m_stream.reset(gsf_outfile_new_child(m_file.get(), "Workbook", FALSE));
    }
    // Covers both failures, since without a container no stream was created either.
    if (!m_stream) {
        // The cause is read before abandoning, which sets an error of its own on the sink.
        // Abandoning is explicit here because a constructor that throws runs no destructor.
        const std::string cause = describe("cannot start the workbook stream");
        abandon();
        throw std::runtime_error(cause);
    }
    m_pending.reserve(kChunk);
}

OleWorkbookStream::~OleWorkbookStream() {
    if (!m_closed) {
        abandon();
    }
}

// Marking the file as failed keeps libgsf from completing the container on its way out.
void OleWorkbookStream::abandon() {
    gsf_output_set_error(m_sink.get(), 0, "%s", "the workbook was not completed");
    m_stream.reset();
    m_file.reset();
    if (!gsf_output_is_closed(m_sink.get())) {
        gsf_output_close(m_sink.get());
    }
}

std::string OleWorkbookStream::describe(const char* what) const {
    // Asks the sink first, then the container and the stream, so an error of the underlying file
    // is preferred to one that followed from it.
    for (GsfOutput* output : {m_sink.get(), GSF_OUTPUT(m_file.get()), m_stream.get()}) {
        if (output != nullptr && gsf_output_error(output) != nullptr) {
            return gsf_output_error(output)->message;
        }
    }
    return what;
}

void OleWorkbookStream::fail(const char* what) const {
    throw std::runtime_error(describe(what));
}

void OleWorkbookStream::flush() {
    if (!m_pending.empty() &&
        !gsf_output_write(m_stream.get(), m_pending.size(), m_pending.data())) {
        fail("cannot write the workbook stream");
    }
    m_pending.clear();
}

void OleWorkbookStream::write(const std::uint8_t* data, std::size_t size) {
    // With 65000 bytes pending, 1000 more would exceed 65536, so the pending ones go out first and
    // the new ones start the next chunk.
    if (m_pending.size() + size > kChunk) {
        flush();
    }
    // Nothing is pending at this point for so large a block, so writing it directly keeps the byte
    // order.
    if (size >= kChunk) {
        if (!gsf_output_write(m_stream.get(), size, data)) {
            fail("cannot write the workbook stream");
        }
        return;
    }
    m_pending.insert(m_pending.end(), data, data + size);
}

void OleWorkbookStream::close() {
    flush();
    if (!gsf_output_close(m_stream.get())) {
        fail("cannot complete the workbook stream");
    }
    if (!gsf_output_close(GSF_OUTPUT(m_file.get()))) {
        fail("cannot complete the compound file");
    }
    // Closing the container may already have closed the sink.
    if (!gsf_output_is_closed(m_sink.get()) && !gsf_output_close(m_sink.get())) {
        fail("cannot complete the file");
    }
    // Set only once libgsf is finished: a failure before this leaves the destructor to abandon the
    // file, a failure of fclose after it does not.
    m_closed = true;
    errno = 0;
    // Released first, so the handle does not close the file again. The C library may write its
    // last buffered bytes only now, so a full disk can still show here.
    if (std::fclose(m_handle.release()) != 0) {
        throw std::runtime_error(std::strerror(errno != 0 ? errno : EIO));
    }
}

} // namespace vantrel::reportapp::local
