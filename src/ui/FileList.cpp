#include "ui/FileList.h"

#include "ui/FolderAccess.h"

#include <QDir>

namespace vantrel::ui {

FileList::FileList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

bool FileList::setPath(const QString& path) {
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    if (const QString failure = FolderAccess::whyNotOpen(absolute); !failure.isEmpty()) {
        emit openFailed(failure);
        return false;
    }
    m_path = absolute;
    clear();
    // Without QDir::CaseSensitive the pattern ignores letter case.
    addItems(QDir(m_path).entryList({QStringLiteral("*.rep")},
                                    QDir::Files | QDir::Hidden | QDir::System,
                                    QDir::Name | QDir::IgnoreCase));
    return true;
}

QString FileList::name(int index) const {
    const QListWidgetItem* entry = item(index);
    return entry ? entry->text() : QString();
}

bool FileList::selected(int index) const {
    const QListWidgetItem* entry = item(index);
    return entry && entry->isSelected();
}

} // namespace vantrel::ui
