#pragma once

#include "desk/View.h"
#include "log/ActivityLog.h"
#include "prompts/Prompts.h"

#include <string>
#include <vector>

namespace vantrel::desk {

// The prompt dialog: lists the prompt names a reading found new, shows the value of the
// selected one and sets it; its log lines go to the main window's log.
class ReadPromptsLogic {
public:
    ReadPromptsLogic(View& view, prompts::Prompts& table, log::ActivityLog& log);

    // Appends the names the reading added to the table, in the order they were met; none
    // is selected afterwards.
    void addPrompts(const std::vector<std::string>& names);
    // A name was picked: its value shows in PromptValue.
    void Promptlist_Click();
    // Stores the typed value for the picked name (logging it); nothing while none is picked.
    void SetVal_Click();

private:
    std::string pickedName();

    View& m_view;
    prompts::Prompts& m_table;
    log::ActivityLog& m_log;
    std::vector<std::string> m_names;
};

} // namespace vantrel::desk
