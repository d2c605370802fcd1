#include "reportapp/local/UnnamedFile.h"

#include <cerrno>

namespace vantrel::reportapp::local {

// This system has no unnamed files: exports write under a temporary name.
int UnnamedFile::create(const std::string&) {
    return -1;
}

std::string UnnamedFile::reopenPath(int) {
    return {};
}

bool UnnamedFile::link(int, const std::string&) {
    errno = ENOTSUP;
    return false;
}

} // namespace vantrel::reportapp::local
