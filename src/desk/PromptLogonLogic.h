#pragma once

#include "desk/PromptReaderStore.h"
#include "desk/View.h"
#include "log/MessageSink.h"

namespace vantrel::desk {

// Shows and changes the user, password and CMS a prompt reading logs on with. The password
// field starts empty whatever is stored: typing one replaces it, leaving it empty keeps it.
class PromptLogonLogic {
public:
    PromptLogonLogic(View& view, PromptReaderStore& store, log::MessageSink& messages);

    // Fills the fields from the store.
    void load();
    // Saves the fields, closes the dialog and says when the password could not be stored.
    void accept();

private:
    View& m_view;
    PromptReaderStore& m_store;
    log::MessageSink& m_messages;
};

} // namespace vantrel::desk
