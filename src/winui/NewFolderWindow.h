#pragma once

#include "desk/NewFolderLogic.h"
#include "winui/FormView.h"

namespace vantrel::winui {

// The new-folder dialog: its two controls and their wiring; NewFolderLogic does the rest.
class NewFolderWindow : public FormView<desk::View> {
public:
    NewFolderWindow(desk::MainFormLogic& main, log::MessageSink& messages);

protected:
    void command(int id, int code) override;

private:
    desk::NewFolderLogic m_logic;
};

} // namespace vantrel::winui
