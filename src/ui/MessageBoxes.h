#pragma once

#include "log/MessageSink.h"

namespace vantrel::ui {

// Shows each message in a modal box titled "Vantrel" with the OK button only and no icon.
class MessageBoxes : public log::MessageSink {
public:
    void showMessage(std::string_view text) override;
};

} // namespace vantrel::ui
