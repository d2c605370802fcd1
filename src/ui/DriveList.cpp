#include "ui/DriveList.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace vantrel::ui {
namespace {

bool liesOn(const QString& path, const QString& root) {
    if (root.endsWith(QLatin1Char('/')))
        return path.startsWith(root) || path == root.chopped(1);
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

} // namespace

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

DriveList::DriveList(const QStringList& drives, const QString& currentFolder, QWidget* parent)
    : QComboBox(parent), m_drives(drives), m_currentFolder(QDir::cleanPath(currentFolder)) {
    addItems(m_drives);
    setCurrentIndex(static_cast<int>(m_drives.indexOf(driveOf(m_currentFolder))));
    m_shown = drive();
    connect(this, &QComboBox::activated, this, [this](int) {
        if (drive() == m_shown)
            return;
        m_previous = m_shown;
        m_shown = drive();
        emit driveChanged(m_shown);
    });
}

QString DriveList::drive() const {
    return currentText();
}

bool DriveList::setDrive(const QString& drive) {
    const auto index = m_drives.indexOf(drive);
    if (index < 0)
        return false;
    setCurrentIndex(static_cast<int>(index));
    m_shown = drive;
    return true;
}

void DriveList::revert() {
    setDrive(m_previous);
}

QString DriveList::currentFolderOn(const QString& drive) const {
    return driveOf(m_currentFolder) == drive ? m_currentFolder : drive;
}

QString DriveList::driveOf(const QString& path) const {
    QString best;
    for (const QString& root : m_drives)
        if (liesOn(path, root) && root.size() > best.size())
            best = root;
    return best;
}

} // namespace vantrel::ui
