#pragma once

#include "desk/PromptLogonLogic.h"
#include "winui/FormView.h"

namespace vantrel::winui {

// The prompt reader's logon: user, password, forgetting the stored password, and the CMS.
class PromptLogonWindow : public FormView<desk::View> {
public:
    PromptLogonWindow(desk::PromptReaderStore& store, log::MessageSink& messages, HWND owner);

protected:
    void command(int id, int code) override;

private:
    desk::PromptLogonLogic m_logic;
};

} // namespace vantrel::winui
