/*
 * Wires the logon dialog to its logic: saving goes to accept(), cancelling just closes the window.
 */
#include "winui/PromptLogonWindow.h"

namespace vantrel::winui {
namespace {

constexpr int kSave = 405;
constexpr int kCancel = 406;

} // namespace

PromptLogonWindow::PromptLogonWindow(desk::PromptReaderStore& store, log::MessageSink& messages,
                                     HWND owner)
    : m_logic(*this, store, messages) {
    create(Form::PromptLogon,
           {WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, nullptr, {}, owner});
    // The logic gets this view before its controls exist, so filling them waits until the window
    // is open.
    if (isOpen())
        m_logic.load();
}

void PromptLogonWindow::command(int id, int code) {
    if (code != BN_CLICKED)
        return;
    if (id == IDOK || id == kSave)
        m_logic.accept();
    else if (id == IDCANCEL || id == kCancel)
        closeWindow();
}

} // namespace vantrel::winui
