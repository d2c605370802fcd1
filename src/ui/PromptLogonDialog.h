#pragma once

#include "log/MessageSink.h"
#include "ui/PromptReaderStore.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace vantrel::ui {

// Shows and changes the user, password and CMS a prompt reading logs on with. The password
// field starts empty whatever is stored: typing one replaces it, leaving it empty keeps it.
class PromptLogonDialog : public QDialog {
    Q_OBJECT
public:
    PromptLogonDialog(PromptReaderStore& store, log::MessageSink& messages,
                      QWidget* parent = nullptr);

    void accept() override;

private:
    PromptReaderStore& m_store;
    log::MessageSink& m_messages;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QCheckBox* m_forget = nullptr;
    QLineEdit* m_system = nullptr;
};

} // namespace vantrel::ui
