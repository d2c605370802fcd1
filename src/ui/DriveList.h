#pragma once

#include <QComboBox>
#include <QStringList>

namespace vantrel::ui {

// The drive list: one entry per drive (on POSIX the root and each mounted volume), one of
// them selected; choosing another raises driveChanged.
class DriveList : public QComboBox {
    Q_OBJECT
public:
    // The machine's drives: "/" and the root folder of every mounted volume, without repeats.
    static QStringList systemDrives();

    // Shows the drives and selects the one that holds currentFolder, which is also the
    // folder a drive change opens on that drive.
    DriveList(const QStringList& drives, const QString& currentFolder, QWidget* parent = nullptr);

    QString drive() const;
    // Selects a drive without raising driveChanged; false when it is not in the list.
    bool setDrive(const QString& drive);
    // Goes back to the drive chosen before the last change, when that one cannot be opened.
    void revert();
    // The folder a drive change opens: the current folder when it lies on that drive, else
    // the drive's root.
    QString currentFolderOn(const QString& drive) const;
    // The listed drive that holds the path (the longest matching root).
    QString driveOf(const QString& path) const;

signals:
    void driveChanged(const QString& drive);

private:
    QStringList m_drives;
    QString m_currentFolder;
    QString m_shown; // the drive last chosen, so choosing it again raises nothing
    QString m_previous;
};

} // namespace vantrel::ui
