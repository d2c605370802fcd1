#include "reportapp/local/OleWorkbookStream.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-output.h>

#include <stdexcept>

namespace vantrel::reportapp::local {

namespace {

constexpr std::size_t kChunk = 1 << 16;

// libgsf starts its messages with the path it worked on, which may be its own temporary
// file beside the target; the caller names the target, so only the cause is kept.
std::string causeOf(const GError* error, const std::string& path) {
    if (error == nullptr) {
        return "cannot create the file";
    }
    const std::string message = error->message;
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    const std::size_t colon = message.find(": ", folder.size());
    if (colon != std::string::npos && message.compare(0, folder.size(), folder) == 0) {
        return message.substr(colon + 2);
    }
    return message;
}

} // namespace

void OleWorkbookStream::Unref::operator()(void* object) const {
    g_object_unref(object);
}

OleWorkbookStream::OleWorkbookStream(const std::string& path) {
    GError* error = nullptr;
    m_sink.reset(gsf_output_stdio_new(path.c_str(), &error));
    if (!m_sink) {
        const std::string cause = causeOf(error, path);
        g_clear_error(&error);
        throw std::runtime_error(cause);
    }
    m_file.reset(gsf_outfile_msole_new(m_sink.get()));
    if (m_file) {
        m_stream.reset(gsf_outfile_new_child(m_file.get(), "Workbook", FALSE));
    }
    if (!m_stream) {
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

// Marking the file as failed makes libgsf drop its temporary file instead of renaming it.
void OleWorkbookStream::abandon() {
    gsf_output_set_error(m_sink.get(), 0, "%s", "the workbook was not completed");
    m_stream.reset();
    m_file.reset();
    if (!gsf_output_is_closed(m_sink.get())) {
        gsf_output_close(m_sink.get());
    }
}

std::string OleWorkbookStream::describe(const char* what) const {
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
    if (m_pending.size() + size > kChunk) {
        flush();
    }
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
    if (!gsf_output_is_closed(m_sink.get()) && !gsf_output_close(m_sink.get())) {
        fail("cannot complete the file");
    }
    m_closed = true;
}

} // namespace vantrel::reportapp::local
