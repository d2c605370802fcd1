/*
 * Opens a nameless file through O_TMPFILE and reaches it again, for reopening and for naming,
 * through its descriptor's entry in /proc.
 */
#include "reportapp/local/UnnamedFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace vantrel::reportapp::local {

int UnnamedFile::create(const std::string& folder) {
    const int descriptor = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return -1;
    // Without /proc the file could be neither opened again nor named.
    if (::access(reopenPath(descriptor).c_str(), W_OK) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

std::string UnnamedFile::reopenPath(int descriptor) {
    return "/proc/self/fd/" + std::to_string(descriptor);
}

bool UnnamedFile::link(int descriptor, const std::string& path) {
    // The /proc entry is a symbolic link; without AT_SYMLINK_FOLLOW, linkat would try to link that
    // entry instead of the open file.
    return ::linkat(AT_FDCWD, reopenPath(descriptor).c_str(), AT_FDCWD, path.c_str(),
                    AT_SYMLINK_FOLLOW) == 0;
}

} // namespace vantrel::reportapp::local
