#pragma once

#include "desk/RunOptionsLogic.h"
#include "log/MessageSink.h"
#include "winui/FormView.h"

#include <optional>

namespace vantrel::winui {

// The run options dialog: the time limit per report and the retries, checked before they
// are taken.
class RunOptionsWindow : public FormView<desk::View> {
public:
    RunOptionsWindow(const desk::RunOptions& current, log::MessageSink& messages, HWND owner);

    // Takes the fields and closes; false, keeping the dialog open, after saying which field
    // holds what it cannot take.
    bool accept();
    // The options taken; none while the dialog was not accepted.
    const std::optional<desk::RunOptions>& result() const { return m_result; }

protected:
    void command(int id, int code) override;
    int decimalsOf(desk::Control control) const override;

private:
    desk::RunOptionsLogic m_logic;
    log::MessageSink& m_messages;
    std::optional<desk::RunOptions> m_result;
};

} // namespace vantrel::winui
