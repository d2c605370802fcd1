#pragma once

#include <QListWidget>

namespace vantrel::ui {

// The file list: the source folder's reports, with extended multiple selection.
class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);
};

} // namespace vantrel::ui
