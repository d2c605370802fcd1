/*
 * Wires the prompt dialog to its logic, opens the logon dialog over it and reports through
 * m_closed when the window has gone. The report is left out when the object itself is destroyed.
 */
#include "winui/ReadPromptsWindow.h"

#include "winui/MessageLoop.h"
#include "winui/PromptLogonWindow.h"

namespace vantrel::winui {
namespace {

using desk::Control;

int idOf(Control control) {
    return controlOf(control)->id;
}

} // namespace

ReadPromptsWindow::ReadPromptsWindow(prompts::Prompts& table, log::ActivityLog& log,
                                     log::MessageSink& messages,
                                     desk::PromptReaderStore& promptReader,
                                     std::function<void()> closed)
    : m_logic(*this, table, log), m_messages(messages), m_promptReader(promptReader),
      m_closed(std::move(closed)) {
    // A tool window stays out of the taskbar; the dialog has no owner.
    create(Form::ReadPrompts,
           {WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME,
            nullptr, POINT{2760, 3750}, nullptr});
}

ReadPromptsWindow::~ReadPromptsWindow() {
    // Whoever destroys or replaces this object already knows that the dialog is going, so nothing
    // is called back from here.
    m_closed = nullptr;
}

void ReadPromptsWindow::showAtItsPlace() {
    show();
    bringToFront();
    // The focus is set last because showing and activating a window can move it.
    SetFocus(child(Control::OKButton));
}

void ReadPromptsWindow::command(int id, int code) {
    if (id == idOf(Control::Promptlist) && code == LBN_SELCHANGE)
        m_logic.Promptlist_Click();
    else if (id == idOf(Control::SetVal) && code == BN_CLICKED)
        m_logic.SetVal_Click();
    else if (id == idOf(Control::OKButton) && code == BN_CLICKED)
        closeWindow();
    else if (id == idOf(Control::PromptLogon) && code == BN_CLICKED)
        PromptLogon_Click();
}

void ReadPromptsWindow::PromptLogon_Click() {
    // runModal() refers to *m_logon until the dialog closes; replacing it earlier would delete the
    // dialog under that loop. A closed one is kept until the next click.
    if (m_logon && m_logon->isOpen())
        return;
    m_logon = std::make_unique<PromptLogonWindow>(m_promptReader, m_messages, hwnd());
    MessageLoop::runModal(*m_logon, hwnd());
}

void ReadPromptsWindow::destroyed() {
    // The callback runs inside this object's own method, so it must not delete the dialog.
    if (m_closed)
        m_closed();
}

} // namespace vantrel::winui
