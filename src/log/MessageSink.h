#pragma once

#include <string_view>

namespace vantrel::log {

// Messages meant for a person: a message box in the window, a line on standard error
// for the command line, a list in tests.
class MessageSink {
public:
    virtual ~MessageSink() = default;

    virtual void showMessage(std::string_view text) = 0;
};

} // namespace vantrel::log
