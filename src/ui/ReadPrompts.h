#pragma once

#include "log/ActivityLog.h"
#include "log/MessageSink.h"
#include "prompts/Prompts.h"
#include "ui/PromptReaderStore.h"
#include "ui/TwipsScale.h"

#include <QWidget>

#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace vantrel::ui {

// The prompt dialog: lists the prompt names a reading found new, shows the value of the
// selected one and sets it; its log lines go to the main window's log.
class ReadPrompts : public QWidget {
    Q_OBJECT
public:
    ReadPrompts(prompts::Prompts& table, log::ActivityLog& log, log::MessageSink& messages,
                PromptReaderStore& promptReader);

    // Appends the names the reading added to the table, in the order they were met.
    void addPrompts(const std::vector<std::string>& names);
    // Shows the dialog at its fixed place on the screen, the focus on OK.
    void showAtItsPlace();

private:
    void Promptlist_Click();
    void SetVal_Click();
    void PromptLogon_Click();
    QString currentText() const;

    prompts::Prompts& m_table;
    log::ActivityLog& m_log;
    log::MessageSink& m_messages;
    PromptReaderStore& m_promptReader;
    TwipsScale m_scale;
    QListWidget* m_promptlist = nullptr;
    QLineEdit* m_promptValue = nullptr;
    QPushButton* m_setVal = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_promptLogon = nullptr;
};

} // namespace vantrel::ui
