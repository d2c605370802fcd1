#pragma once

#include "log/MessageSink.h"

#include <ostream>

namespace vantrel::cli {

// Messages meant for a person, one line each on a stream (standard error for vantrel-batch).
class StreamMessageSink : public log::MessageSink {
public:
    explicit StreamMessageSink(std::ostream& out) : m_out(out) {}

    void showMessage(std::string_view text) override;

private:
    std::ostream& m_out;
};

} // namespace vantrel::cli
