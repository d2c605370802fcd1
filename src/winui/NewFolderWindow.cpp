#include "winui/NewFolderWindow.h"

namespace vantrel::winui {

NewFolderWindow::NewFolderWindow(desk::MainFormLogic& main, log::MessageSink& messages)
    : m_logic(*this, main, messages) {
    create(Form::NewFolder, {WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, nullptr, {}, nullptr});
}

void NewFolderWindow::command(int id, int code) {
    // Enter and Escape do nothing here: the dialog has neither a default nor a cancel button.
    if (id == controlOf(desk::Control::btOK)->id && code == BN_CLICKED)
        m_logic.btOK_Click();
}

} // namespace vantrel::winui
