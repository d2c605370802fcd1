#include "reportapp/local/AtomicFile.h"

#include "log/ShownText.h"
#include "reportapp/TemporaryOutputName.h"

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

std::runtime_error failure(const std::string& target, const std::string& cause) {
    return std::runtime_error("Cannot write " + log::quotedText(target) + ": " + cause);
}

// Numbers this process's temporary files; together with the process id it keeps two
// exports running at once, in any of the process's threads, from choosing the same name.
std::uint64_t nextTemporaryNumber() {
    static std::atomic<std::uint64_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

AtomicFile::AtomicFile(std::string target) : m_target(std::move(target)) {
    if (m_target.empty())
        throw failure(m_target, "no output path was given");
    if (log::holdsControl(m_target))
        throw failure(m_target, "the path holds a control character");
    const std::filesystem::path path(m_target);
    if (!path.is_absolute())
        throw failure(m_target, "the path is relative, and an output needs a full path");
    const auto process = static_cast<std::uint64_t>(getpid());
    for (int attempt = 0;; ++attempt) {
        const std::filesystem::path temporary =
            path.parent_path() / temporaryOutputName(process, nextTemporaryNumber());
        // "x" creates the file only when no file of that name exists, such as one that an
        // earlier process of the same id left; "+" lets a writer read back what it wrote.
        if (std::FILE* file = std::fopen(temporary.c_str(), "w+bx")) {
            m_file.reset(file);
            m_temporary = temporary.string();
            return;
        }
        if (errno != EEXIST || attempt == 100)
            throw failure(m_target, std::strerror(errno));
    }
}

AtomicFile::~AtomicFile() {
    m_file.reset();
    if (!m_committed)
        std::remove(m_temporary.c_str());
}

void AtomicFile::commit() {
    m_file.reset();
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
