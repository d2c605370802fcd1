#pragma once

#include "reportapp/local/FileHandle.h"

#include <string>

namespace vantrel::reportapp::local {

// A file written under a temporary name beside its target and renamed into place by
// commit(), so a failed write leaves no partial file and keeps the file that was there.
class AtomicFile {
public:
    // Creates the temporary file; throws std::runtime_error naming the target and the cause
    // when the target is no full path, holds a control character, or its folder cannot
    // take the file. Nothing is written then.
    explicit AtomicFile(std::string target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    const std::string& target() const { return m_target; }
    // Where to write until commit().
    const std::string& temporaryPath() const { return m_temporary; }
    // The temporary file, empty and open for writing and reading as it was created, for a writer to
    // take over, so it need not be opened again; empty once taken.
    FileHandle takeFile() { return std::move(m_file); }
    // Replaces the target with the temporary file; throws std::runtime_error naming the
    // target and the cause.
    void commit();

private:
    std::string m_target;
    std::string m_temporary;
    FileHandle m_file;
    bool m_committed = false;
};

} // namespace vantrel::reportapp::local
