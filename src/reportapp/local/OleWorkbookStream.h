#pragma once

#include "reportapp/local/FileHandle.h"

#include <gsf/gsf-fwd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace vantrel::reportapp::local {

// The "Workbook" stream of an OLE2 compound file written to exactly the given path, with
// libgsf writing the container; the file is complete only when close succeeds, and the
// caller, which writes to a temporary path, discards it otherwise.
class OleWorkbookStream {
public:
    // Opens the path unless it is open as `file` already.
    explicit OleWorkbookStream(const std::string& path, FileHandle file = {});
    ~OleWorkbookStream();
    OleWorkbookStream(const OleWorkbookStream&) = delete;
    OleWorkbookStream& operator=(const OleWorkbookStream&) = delete;

    void write(const std::uint8_t* data, std::size_t size);
    void close();

private:
    struct Unref {
        void operator()(void* object) const;
    };
    void flush();
    void abandon();
    std::string describe(const char* what) const;
    [[noreturn]] void fail(const char* what) const;

    FileHandle m_handle; // declared first: libgsf writes to it
    std::unique_ptr<GsfOutput, Unref> m_sink;
    std::unique_ptr<GsfOutfile, Unref> m_file;
    std::unique_ptr<GsfOutput, Unref> m_stream;
    std::vector<std::uint8_t> m_pending;
    bool m_closed = false;
};

} // namespace vantrel::reportapp::local
