#pragma once

#include <string>

namespace vantrel::reportapp::local {

// A new file in a folder that has no name until it is given one, where the system offers
// such files (Linux's O_TMPFILE): it needs no temporary name, which every writer into the
// folder would wait on the folder's lock for, and nothing of it stays if the process ends.
class UnnamedFile {
public:
    // An open descriptor of a new unnamed file in the folder, or -1 when the system, the
    // folder's file system or the way to open the file again does not offer one.
    static int create(const std::string& folder);
    // A path that opens the file again, for writers that open their file by path.
    static std::string reopenPath(int descriptor);
    // Gives the file the path as its name; false, with errno set (EEXIST when the name is
    // taken), when it cannot.
    static bool link(int descriptor, const std::string& path);
};

} // namespace vantrel::reportapp::local
