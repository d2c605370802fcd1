#pragma once

#include "log/MessageSink.h"

namespace vantrel::winui {

// Messages for a person in a message box with an OK button, over the active window.
class MessageBoxes : public log::MessageSink {
public:
    void showMessage(std::string_view text) override;
};

} // namespace vantrel::winui
