/*
 * Replaces a file with POSIX rename, which is atomic but works only within one file system.
 */
#include "jobfile/FileReplace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vantrel::jobfile {

bool replaceFile(const std::string& from, const std::string& to, std::string& why) {
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return true;
    why = std::strerror(errno);
    return false;
}

} // namespace vantrel::jobfile
