/*
 * Shows folder rows as a flat list that looks like a tree. Each item carries its depth in a custom
 * role, which the delegate reads back when painting. Double-click and Enter both end in rowOpened,
 * which passes just the row index, so a receiver must match it to the rows last shown.
 */
#include "ui/FolderList.h"

#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace vantrel::ui {
namespace {

constexpr int kLevelRole = Qt::UserRole + 1;
constexpr int kIndent = 10;

// Indents each folder by its depth, as a tree would.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented(option);
        // Only the left edge moves, so the right edge stays put: level 3 starts 30 pixels in.
        indented.rect.setLeft(option.rect.left() + kIndent * index.data(kLevelRole).toInt());
        QStyledItemDelegate::paint(painter, indented, index);
    }
};

} // namespace

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The view doesn't take ownership of a delegate; the parent passed here deletes it.
    setItemDelegate(new IndentDelegate(this));
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { emit rowOpened(row(item)); });
}

void FolderList::showRows(const std::vector<desk::FolderRow>& rows, std::size_t openRow) {
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    clear();
    for (const desk::FolderRow& row : rows) {
        // Passing the list as parent appends the item and hands over its ownership.
        auto* entry = new QListWidgetItem(row.open ? openIcon : closedIcon,
                                          QString::fromStdString(row.name), this);
        entry->setData(kLevelRole, row.level);
        entry->setToolTip(QString::fromStdString(row.path));
    }
    setCurrentRow(static_cast<int>(openRow));
}

void FolderList::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        emit rowOpened(currentRow());
        // Returning here keeps the base class from handling the same key as well.
        return;
    }
    QListWidget::keyPressEvent(event);
}

} // namespace vantrel::ui
