#include "ui/DriveList.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace vantrel::ui {

QStringList DriveList::systemDrives() {
    QStringList drives{QDir::rootPath()};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        // Containers bind-mount single files too; only folders can be drives.
        if (volume.isValid() && QFileInfo(root).isDir() && !drives.contains(root))
            drives.append(root);
    }
    return drives;
}

} // namespace vantrel::ui
