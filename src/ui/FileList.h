#pragma once

#include <QListWidget>

namespace vantrel::ui {

// The file list: the names of the files in its path that match "*.rep" in any letter
// case, sorted without regard to case, with extended multiple selection.
class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);

    QString path() const { return m_path; }
    // Lists the folder's reports, none selected; when the folder cannot be listed raises
    // openFailed, keeps the previous path and answers false.
    bool setPath(const QString& path);
    QString name(int index) const;
    bool selected(int index) const;

signals:
    void openFailed(const QString& description);

private:
    QString m_path;
};

} // namespace vantrel::ui
