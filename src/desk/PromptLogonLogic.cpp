/*
 * Moves the prompt reader's logon between the dialog's fields and the store: load() fills the
 * fields, accept() saves them and closes the window. The password travels only from field to
 * store; load() shows no more than whether one exists.
 */
#include "desk/PromptLogonLogic.h"

namespace vantrel::desk {

PromptLogonLogic::PromptLogonLogic(View& view, PromptReaderStore& store, log::MessageSink& messages)
    : m_view(view), m_store(store), m_messages(messages) {}

void PromptLogonLogic::load() {
    const bool stored = m_store.hasPassword();
    m_view.setText(Control::PromptReaderUser, m_store.user());
    m_view.setText(Control::PromptReaderPassword, {});
    m_view.setHint(Control::PromptReaderPassword,
                   stored ? "stored; type to replace it" : "not stored");
    m_view.setChecked(Control::ForgetPassword, false);
    m_view.setEnabled(Control::ForgetPassword, stored);
    m_view.setText(Control::PromptReaderSystem, m_store.system());
}

void PromptLogonLogic::accept() {
    // An empty field becomes no value rather than an empty password, so the store keeps the
    // password it has unless ForgetPassword is checked.
    std::optional<std::string> newPassword;
    if (std::string typed = m_view.text(Control::PromptReaderPassword); !typed.empty())
        newPassword = std::move(typed);
    const std::string message = m_store.save(m_view.text(Control::PromptReaderUser),
                                             m_view.text(Control::PromptReaderSystem), newPassword,
                                             m_view.checked(Control::ForgetPassword));
    m_view.setText(Control::PromptReaderPassword, {});
    m_view.closeWindow();
    if (!message.empty())
        m_messages.showMessage(message);
}

} // namespace vantrel::desk
