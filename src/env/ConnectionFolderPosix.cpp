/*
 * Lists the regular files of a folder and reads a file as decoded lines, using POSIX calls. The
 * charset is fixed at construction and used by each readLines(), which collects the raw bytes,
 * decodes them and splits the result. System failures become exceptions that carry the path and
 * the errno text, while small owner types close the directory and the descriptor on every way out.
 */
#include "env/SystemConnectionFolder.h"

#include "env/TextDecoder.h"
#include "env/TextLines.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel::env {
namespace {

std::runtime_error failure(const std::string& what, const std::string& path, int error) {
    return std::runtime_error(what + " \"" + path + "\": " + std::strerror(error));
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// Closes the file when reading ends, also by an exception.
struct OpenFile {
    explicit OpenFile(int descriptor) : fd(descriptor) {}
    // Not copyable, because a second copy would close the same descriptor again.
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() { close(fd); }
    int fd;
};

} // namespace

SystemConnectionFolder::SystemConnectionFolder() : m_charset(TextDecoder::systemCharset()) {}

SystemConnectionFolder::SystemConnectionFolder(std::string charset)
    : m_charset(std::move(charset)) {}

std::vector<std::string> SystemConnectionFolder::listFiles(const std::string& folder) {
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    if (!dir)
        throw failure("Cannot list the folder", folder, errno);
    // "/data" becomes "/data/", while "/" stays as it is, so the paths get no doubled slash.
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + '/';
    std::vector<std::string> files;
    while (true) {
        // readdir returns null both at the end and on failure, and only errno tells them apart. It
        // is cleared before each call because fstatat may have set it for the previous entry.
        errno = 0;
        const dirent* entry = readdir(dir.get());
        if (!entry) {
            if (errno != 0)
                throw failure("Cannot list the folder", folder, errno);
            break;
        }
        struct stat info {};
        // A link counts as what it points to; a dangling one is no file.
        if (fstatat(dirfd(dir.get()), entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode))
            files.push_back(prefix + entry->d_name);
    }
    return files;
}

std::vector<std::string> SystemConnectionFolder::readLines(const std::string& path) {
    TextDecoder decoder(m_charset);
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw failure("Cannot open", path, errno);
    const OpenFile file(fd);
    std::string bytes;
    char buffer[65536];
    while (true) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data came; it is simply tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw failure("Cannot read", path, errno);
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    // Decoding waits for the whole file, since a multi-byte character may straddle two chunks.
    return splitLines(decoder.toUtf8(bytes));
}

} // namespace vantrel::env
