#pragma once

#include "desk/View.h"

#include <QListWidget>

#include <vector>

namespace vantrel::ui {

// The folder list: the chain of folders from the root down to the open one, then its
// subfolders, each indented by its depth. A double-click (or Enter) opens a row, a single
// click only highlights it.
class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent = nullptr);

    // Shows the rows, the open folder's highlighted.
    void showRows(const std::vector<desk::FolderRow>& rows, std::size_t openRow);

signals:
    void rowOpened(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace vantrel::ui
