/*
 * Keeps the shown drive by its root text and looks its index up when asked. A choice remembers the
 * drive before it, so that revert can undo it when the folder does not open.
 */
#include "desk/DriveList.h"

#include "env/PathJoin.h"

#include <algorithm>

namespace vantrel::desk {
namespace {

bool liesOn(const std::string& path, const std::string& root) {
    const char separator = env::pathSeparator();
    // The root "C:\" also holds "C:" itself. A root without a separator at its end gets one for
    // the comparison, so "/mnt/a" holds "/mnt/a/x" but not "/mnt/ab".
    if (!root.empty() && root.back() == separator)
        return path.starts_with(root) || path == root.substr(0, root.size() - 1);
    return path == root || path.starts_with(root + separator);
}

} // namespace

DriveList::DriveList(std::vector<std::string> drives, std::string currentFolder)
    : m_drives(std::move(drives)), m_currentFolder(std::move(currentFolder)),
      m_shown(driveOf(m_currentFolder)) {}

int DriveList::shown() const {
    const auto found = std::find(m_drives.begin(), m_drives.end(), m_shown);
    return found == m_drives.end() ? -1 : static_cast<int>(found - m_drives.begin());
}

bool DriveList::show(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_drives.size())
        return false;
    m_shown = m_drives[static_cast<std::size_t>(index)];
    return true;
}

bool DriveList::choose(int index) {
    const std::string before = m_shown;
    if (!show(index) || m_shown == before)
        return false;
    m_previous = before;
    return true;
}

void DriveList::revert() {
    m_shown = m_previous;
}

std::string DriveList::driveOf(const std::string& path) const {
    std::string best;
    // With "/" and "/mnt/usb" listed, "/mnt/usb/x" lies on both and the longer root wins.
    for (const std::string& root : m_drives)
        if (liesOn(path, root) && root.size() > best.size())
            best = root;
    return best;
}

std::string DriveList::currentFolderOn(const std::string& drive) const {
    return driveOf(m_currentFolder) == drive ? m_currentFolder : drive;
}

} // namespace vantrel::desk
