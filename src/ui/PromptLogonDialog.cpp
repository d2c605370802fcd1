#include "ui/PromptLogonDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace vantrel::ui {

PromptLogonDialog::PromptLogonDialog(PromptReaderStore& store, log::MessageSink& messages,
                                     QWidget* parent)
    : QDialog(parent), m_store(store), m_messages(messages) {
    setObjectName(QStringLiteral("PromptLogonDialog"));
    setWindowTitle(QStringLiteral("Prompt reading logon"));

    m_user = new QLineEdit(m_store.user(), this);
    m_user->setObjectName(QStringLiteral("PromptReaderUser"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("PromptReaderPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(m_store.hasPassword()
                                       ? QStringLiteral("stored; type to replace it")
                                       : QStringLiteral("not stored"));
    m_forget = new QCheckBox(QStringLiteral("Forget the stored password"), this);
    m_forget->setObjectName(QStringLiteral("ForgetPassword"));
    m_forget->setEnabled(m_store.hasPassword());
    m_system = new QLineEdit(m_store.system(), this);
    m_system->setObjectName(QStringLiteral("PromptReaderSystem"));

    auto* note = new QLabel(QStringLiteral("Empty fields use the main window's user name, "
                                           "password and CMS."),
                            this);
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &PromptLogonDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PromptLogonDialog::reject);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("User name:"), m_user);
    form->addRow(QStringLiteral("Password:"), m_password);
    form->addRow(QString(), m_forget);
    form->addRow(QStringLiteral("CMS:"), m_system);
    form->addRow(note);
    form->addRow(buttons);
}

void PromptLogonDialog::accept() {
    std::optional<QString> newPassword;
    if (!m_password->text().isEmpty())
        newPassword = m_password->text();
    const QString message =
        m_store.save(m_user->text(), m_system->text(), newPassword, m_forget->isChecked());
    m_password->clear();
    QDialog::accept();
    if (!message.isEmpty())
        m_messages.showMessage(message.toStdString());
}

} // namespace vantrel::ui
