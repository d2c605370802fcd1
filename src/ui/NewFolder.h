#pragma once

#include "log/MessageSink.h"
#include "ui/TwipsScale.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace vantrel::ui {

class FolderList;

// Creates one folder inside the target folder and makes it the target.
class NewFolder : public QWidget {
    Q_OBJECT
public:
    NewFolder(FolderList& targetFolder, log::MessageSink& messages);

private:
    void btOK_Click();

    FolderList& m_targetFolder;
    log::MessageSink& m_messages;
    TwipsScale m_scale;
    QLineEdit* m_newDir = nullptr;
    QPushButton* m_btOK = nullptr;
};

} // namespace vantrel::ui
