#pragma once

#include "desk/PromptReaderStore.h"
#include "desk/ReadPromptsLogic.h"
#include "log/MessageSink.h"
#include "winui/FormView.h"

#include <functional>
#include <memory>

namespace vantrel::winui {

class PromptLogonWindow;

// The prompt dialog: its controls and their wiring, the logon of its readings, and its place
// on the screen; ReadPromptsLogic does the rest.
class ReadPromptsWindow : public FormView<desk::View> {
public:
    // closed runs once the window has gone.
    ReadPromptsWindow(prompts::Prompts& table, log::ActivityLog& log, log::MessageSink& messages,
                      desk::PromptReaderStore& promptReader, std::function<void()> closed);
    ~ReadPromptsWindow() override;

    void addPrompts(const std::vector<std::string>& names) { m_logic.addPrompts(names); }
    // Shows the dialog at its place and gives OKButton the focus.
    void showAtItsPlace();

protected:
    void command(int id, int code) override;
    void destroyed() override;

private:
    void PromptLogon_Click();

    desk::ReadPromptsLogic m_logic;
    log::MessageSink& m_messages;
    desk::PromptReaderStore& m_promptReader;
    std::function<void()> m_closed;
    std::unique_ptr<PromptLogonWindow> m_logon;
};

} // namespace vantrel::winui
