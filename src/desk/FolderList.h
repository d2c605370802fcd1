#pragma once

#include "desk/View.h"

#include <string>
#include <vector>

namespace vantrel::desk {

// The rules of a folder list: the folder open in it, and its rows, the chain of folders
// from the root down to that folder, then its subfolders.
class FolderList {
public:
    const std::string& path() const { return m_path; }
    const std::vector<FolderRow>& rows() const { return m_rows; }
    // The row of the open folder.
    std::size_t openRow() const { return m_openRow; }

    // Opens the folder (made absolute and clean) and lists it again, even when it is open
    // already. Empty when done; else why not, with the list as it was.
    std::string open(const std::string& path);

    // The folder a path names, as the list keeps it: absolute, without "." and "..", and
    // without a separator at its end unless it is a root.
    static std::string cleanPath(const std::string& path);

private:
    std::string m_path;
    std::vector<FolderRow> m_rows;
    std::size_t m_openRow = 0;
};

} // namespace vantrel::desk
