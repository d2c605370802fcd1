/*
 * Builds the logon form for prompt readings and leaves filling and saving it to the logic. The
 * four input widgets are bound first, and load() runs at the end of the constructor so that it
 * finds them. Save goes through the logic, while Cancel closes the dialog without consulting it.
 */
#include "ui/PromptLogonDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace vantrel::ui {

PromptLogonDialog::PromptLogonDialog(desk::PromptReaderStore& store, log::MessageSink& messages,
                                     QWidget* parent)
    : QDialog(parent), m_logic(*this, store, messages) {
    setObjectName(QStringLiteral("PromptLogonDialog"));
    setWindowTitle(QStringLiteral("Prompt reading logon"));

    auto* user = new QLineEdit(this);
    auto* password = new QLineEdit(this);
    password->setEchoMode(QLineEdit::Password);
    auto* forget = new QCheckBox(QStringLiteral("Forget the stored password"), this);
    auto* system = new QLineEdit(this);
    bind(Control::PromptReaderUser, user);
    bind(Control::PromptReaderPassword, password);
    bind(Control::ForgetPassword, forget);
    bind(Control::PromptReaderSystem, system);
    auto* note = new QLabel(QStringLiteral("Empty fields use the main window's user name, "
                                           "password and CMS."),
                            this);
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    // This accept() is the override, which only asks the logic and does not close the dialog
    // itself. The logic closes it through closeWindow(), which calls QDialog::accept() directly,
    // since calling the override there would start the logic again.
    connect(buttons, &QDialogButtonBox::accepted, this, &PromptLogonDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PromptLogonDialog::reject);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("User name:"), user);
    form->addRow(QStringLiteral("Password:"), password);
    form->addRow(QString(), forget);
    form->addRow(QStringLiteral("CMS:"), system);
    form->addRow(note);
    form->addRow(buttons);
    m_logic.load();
}

} // namespace vantrel::ui
