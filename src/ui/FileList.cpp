#include "ui/FileList.h"

#include "env/ReportFolder.h"

#include <QDir>

#include <stdexcept>

namespace vantrel::ui {

FileList::FileList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

bool FileList::setPath(const QString& path) {
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    std::vector<std::string> names;
    try {
        // The command line lists a folder the same way, so both run the same reports.
        names = env::listReportFiles(QDir::toNativeSeparators(absolute).toStdString());
    } catch (const std::runtime_error& error) {
        emit openFailed(QString::fromStdString(error.what()));
        return false;
    }
    m_path = absolute;
    clear();
    for (const std::string& name : names)
        addItem(QString::fromStdString(name));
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
