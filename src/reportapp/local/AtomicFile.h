#pragma once

#include "reportapp/local/FileHandle.h"

#include <string>

namespace vantrel::reportapp::local {

// A file written beside its target and put in place by commit(), so a failed write leaves no
// partial file and keeps the file that was there. Where the system offers it the file has no
// name until commit() gives it the target's, which spares the folder's lock a temporary name
// and leaves nothing behind whatever happens to the process; else it has a temporary name
// and is renamed into place.
class AtomicFile {
public:
    enum class Naming { UnnamedWhereOffered, TemporaryName };

    // Creates the file; throws std::runtime_error naming the target and the cause when the
    // target is no full path, holds a control character, or its folder cannot take the file.
    // Nothing is written then.
    explicit AtomicFile(std::string target, Naming naming = Naming::UnnamedWhereOffered);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    const std::string& target() const { return m_target; }
    // Where to write until commit(): the temporary name, or a path that opens the unnamed file.
    const std::string& temporaryPath() const { return m_temporary; }
    // The file, empty and open for writing and reading as it was created, for a writer to take
    // over, so it need not be opened again; empty once taken.
    FileHandle takeFile() { return std::move(m_file); }
    // Replaces the target with the file; throws std::runtime_error naming the target and the
    // cause.
    void commit();

private:
    bool createUnnamed(const std::string& folder);
    void createNamed(const std::string& folder);
    // Gives the unnamed file a temporary name beside the target, to be renamed over it.
    void nameTemporarily();

    std::string m_target;
    std::string m_temporary;
    FileHandle m_file;
    int m_unnamed = -1; // the unnamed file's own descriptor, which keeps it while unnamed
    bool m_committed = false;
};

} // namespace vantrel::reportapp::local
