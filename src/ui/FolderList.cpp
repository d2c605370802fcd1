#include "ui/FolderList.h"

#include <QDir>
#include <QKeyEvent>
#include <QStyledItemDelegate>

#include <filesystem>
#include <system_error>

namespace vantrel::ui {
namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kLevelRole = Qt::UserRole + 1;
constexpr int kIndent = 10;

// Indents each folder by its depth, as a tree would.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented(option);
        indented.rect.setLeft(option.rect.left() + kIndent * index.data(kLevelRole).toInt());
        QStyledItemDelegate::paint(painter, indented, index);
    }
};

QString displayName(const QString& folder) {
    const QString name = QDir(folder).dirName();
    return name.isEmpty() || QDir(folder).isRoot() ? QDir::toNativeSeparators(folder) : name;
}

// An empty text when the folder can be listed, else a message naming it and the cause.
QString whyNotOpen(const QString& folder) {
    std::error_code error;
    const std::filesystem::path path(folder.toStdU16String());
    if (!std::filesystem::is_directory(path, error) && !error)
        error = std::make_error_code(std::errc::not_a_directory);
    if (!error)
        std::filesystem::directory_iterator(path, error);
    if (!error)
        return {};
    return QStringLiteral("Cannot open folder \"%1\": %2")
        .arg(QDir::toNativeSeparators(folder), QString::fromStdString(error.message()));
}

} // namespace

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new IndentDelegate(this));
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { setPath(item->data(kPathRole).toString()); });
}

bool FolderList::setPath(const QString& path) {
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    if (const QString failure = whyNotOpen(absolute); !failure.isEmpty()) {
        emit openFailed(failure);
        return false;
    }
    const bool changed = absolute != m_path;
    m_path = absolute;
    fill();
    if (changed)
        emit pathChanged(m_path);
    return true;
}

QString FolderList::pathAt(int row) const {
    const QListWidgetItem* entry = item(row);
    return entry ? entry->data(kPathRole).toString() : QString();
}

void FolderList::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        setPath(currentItem()->data(kPathRole).toString());
        return;
    }
    QListWidget::keyPressEvent(event);
}

void FolderList::fill() {
    QStringList chain;
    for (QDir dir(m_path);;) {
        chain.prepend(dir.absolutePath());
        if (!dir.cdUp())
            break;
    }
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);

    clear();
    auto add = [this](const QString& folder, const QIcon& icon, int level) {
        auto* entry = new QListWidgetItem(icon, displayName(folder), this);
        entry->setData(kPathRole, folder);
        entry->setData(kLevelRole, level);
        entry->setToolTip(QDir::toNativeSeparators(folder));
    };
    for (int level = 0; level < chain.size(); ++level)
        add(chain[level], openIcon, level);
    const QDir here(m_path);
    for (const QString& name :
         here.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        add(here.filePath(name), closedIcon, static_cast<int>(chain.size()));
    setCurrentRow(static_cast<int>(chain.size()) - 1);
}

} // namespace vantrel::ui
