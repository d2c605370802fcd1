#pragma once

#include <QListWidget>

namespace vantrel::ui {

// The folder list: the chain of folders from the root down to its path, then that path's
// subfolders. A double-click (or Enter) opens the highlighted folder, a single click only
// highlights it; every new path raises pathChanged.
class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent = nullptr);

    QString path() const { return m_path; }
    // Opens the folder; when it cannot be opened raises openFailed with the reason, keeps
    // the previous path and answers false.
    bool setPath(const QString& path);
    // The folder a row stands for.
    QString pathAt(int row) const;

signals:
    void pathChanged(const QString& path);
    void openFailed(const QString& description);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fill();

    QString m_path;
};

} // namespace vantrel::ui
