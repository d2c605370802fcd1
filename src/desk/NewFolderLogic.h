#pragma once

#include "desk/View.h"
#include "log/MessageSink.h"

namespace vantrel::desk {

class MainFormLogic;

// The new-folder dialog: creates one folder inside the main window's target folder of the
// moment and makes it the target.
class NewFolderLogic {
public:
    NewFolderLogic(View& view, MainFormLogic& main, log::MessageSink& messages);

    // An empty name does nothing; a failure shows why and keeps the dialog open.
    void btOK_Click();

private:
    View& m_view;
    MainFormLogic& m_main;
    log::MessageSink& m_messages;
};

} // namespace vantrel::desk
