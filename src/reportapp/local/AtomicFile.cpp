#include "reportapp/local/AtomicFile.h"

#include "log/ShownText.h"
#include "reportapp/TemporaryOutputName.h"
#include "reportapp/local/UnnamedFile.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace vantrel::reportapp::local {
namespace {

constexpr int kNameAttempts = 100;

std::runtime_error failure(const std::string& target, const std::string& cause) {
    return std::runtime_error("Cannot write " + log::quotedText(target) + ": " + cause);
}

// Numbers this process's temporary files; together with the process id it keeps two
// exports running at once, in any of the process's threads, from choosing the same name.
std::uint64_t nextTemporaryNumber() {
    static std::atomic<std::uint64_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

std::string temporaryPathIn(const std::string& folder) {
    return (std::filesystem::path(folder) /
            temporaryOutputName(static_cast<std::uint64_t>(getpid()), nextTemporaryNumber()))
        .string();
}

} // namespace

AtomicFile::AtomicFile(std::string target, Naming naming) : m_target(std::move(target)) {
    if (m_target.empty())
        throw failure(m_target, "no output path was given");
    if (log::holdsControl(m_target))
        throw failure(m_target, "the path holds a control character");
    const std::filesystem::path path(m_target);
    if (!path.is_absolute())
        throw failure(m_target, "the path is relative, and an output needs a full path");
    const std::string folder = path.parent_path().string();
    if (naming == Naming::TemporaryName || !createUnnamed(folder))
        createNamed(folder);
}

bool AtomicFile::createUnnamed(const std::string& folder) {
    const int descriptor = UnnamedFile::create(folder);
    if (descriptor < 0)
        return false;
    // The writer closes its stream; the file lives on through the descriptor kept here.
    const int writing = ::dup(descriptor);
    std::FILE* file = writing < 0 ? nullptr : ::fdopen(writing, "w+b");
    if (!file) {
        if (writing >= 0)
            ::close(writing);
        ::close(descriptor);
        return false;
    }
    m_file.reset(file);
    m_unnamed = descriptor;
    m_temporary = UnnamedFile::reopenPath(descriptor);
    return true;
}

void AtomicFile::createNamed(const std::string& folder) {
    for (int attempt = 0;; ++attempt) {
        const std::string temporary = temporaryPathIn(folder);
        // "x" creates the file only when no file of that name exists, such as one that an
        // earlier process of the same id left; "+" lets a writer read back what it wrote.
        if (std::FILE* file = std::fopen(temporary.c_str(), "w+bx")) {
            m_file.reset(file);
            m_temporary = temporary;
            return;
        }
        if (errno != EEXIST || attempt == kNameAttempts)
            throw failure(m_target, std::strerror(errno));
    }
}

AtomicFile::~AtomicFile() {
    m_file.reset();
    if (m_unnamed >= 0)
        ::close(m_unnamed);
    else if (!m_committed)
        std::remove(m_temporary.c_str());
}

void AtomicFile::nameTemporarily() {
    const std::string folder = std::filesystem::path(m_target).parent_path().string();
    for (int attempt = 0;; ++attempt) {
        const std::string temporary = temporaryPathIn(folder);
        if (UnnamedFile::link(m_unnamed, temporary)) {
            ::close(m_unnamed);
            m_unnamed = -1;
            m_temporary = temporary;
            return;
        }
        if (errno != EEXIST || attempt == kNameAttempts)
            throw failure(m_target, std::strerror(errno));
    }
}

void AtomicFile::commit() {
    m_file.reset();
    if (m_unnamed >= 0) {
        // Linking succeeds only where no file has the name, so an older output is never
        // touched here; one that is there is replaced by a rename, as a named file is.
        if (UnnamedFile::link(m_unnamed, m_target)) {
            m_committed = true;
            return;
        }
        if (errno != EEXIST)
            throw failure(m_target, std::strerror(errno));
        nameTemporarily();
    }
    std::error_code error;
    // A folder in the way is found here rather than by a look before the export: a look up
    // front takes the folder's lock once more for every output, which workers saving into
    // one folder at once wait on.
    std::filesystem::rename(m_temporary, m_target, error);
    std::error_code ignored;
    if (error && std::filesystem::is_directory(m_target, ignored))
        throw failure(m_target, "it is a folder");
    if (error)
        throw failure(m_target, error.message());
    m_committed = true;
}

} // namespace vantrel::reportapp::local
