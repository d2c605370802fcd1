#pragma once

#include "desk/PromptReaderStore.h"
#include "desk/ReadPromptsLogic.h"
#include "log/ActivityLog.h"
#include "log/MessageSink.h"
#include "prompts/Prompts.h"
#include "ui/TwipsScale.h"
#include "ui/WidgetControls.h"

#include <QWidget>

#include <string>
#include <vector>

class QPushButton;

namespace vantrel::ui {

// The prompt dialog's controls over its logic; "Logon..." opens the prompt reader's logon.
class ReadPrompts : public QWidget, public WidgetControls<desk::View> {
    Q_OBJECT
public:
    ReadPrompts(prompts::Prompts& table, log::ActivityLog& log, log::MessageSink& messages,
                desk::PromptReaderStore& promptReader);

    // Appends the names the reading added to the table, in the order they were met.
    void addPrompts(const std::vector<std::string>& names) { m_logic.addPrompts(names); }
    // Shows the dialog at its fixed place on the screen, the focus on OK.
    void showAtItsPlace();
    void closeWindow() override { QWidget::close(); }

private:
    void PromptLogon_Click();

    log::MessageSink& m_messages;
    desk::PromptReaderStore& m_promptReader;
    TwipsScale m_scale;
    desk::ReadPromptsLogic m_logic;
    QPushButton* m_okButton = nullptr;
};

} // namespace vantrel::ui
