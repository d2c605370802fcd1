#pragma once

#include <string>
#include <vector>

namespace vantrel::desk {

// The rules of a drive list: its drives (on POSIX the root and each mounted volume), the
// one shown, and the folder that choosing a drive opens.
class DriveList {
public:
    // Shows the drive that holds currentFolder, which is also the folder a drive change
    // opens on that drive.
    DriveList(std::vector<std::string> drives, std::string currentFolder);

    const std::vector<std::string>& drives() const { return m_drives; }
    // The index of the drive shown; -1 when none of the drives holds the current folder.
    int shown() const;
    // Shows the drive at the index without asking anything; false when there is none.
    bool show(int index);
    // Makes the drive at the index the one shown; true when it is another than before.
    bool choose(int index);
    // Goes back to the drive shown before the last choice.
    void revert();

    // The listed drive that holds the path (the longest matching root); empty when none.
    std::string driveOf(const std::string& path) const;
    // The folder a drive change opens: the current folder when it lies on that drive, else
    // the drive's root.
    std::string currentFolderOn(const std::string& drive) const;

private:
    std::vector<std::string> m_drives;
    std::string m_currentFolder;
    std::string m_shown;
    std::string m_previous;
};

} // namespace vantrel::desk
