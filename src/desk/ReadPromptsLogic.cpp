/*
 * Lists prompt names and lets the user see and change their values in a table it shares by
 * reference. m_names has the same order as the list, so a selected row is an index into it.
 */
#include "desk/ReadPromptsLogic.h"

namespace vantrel::desk {

ReadPromptsLogic::ReadPromptsLogic(View& view, prompts::Prompts& table, log::ActivityLog& log)
    : m_view(view), m_table(table), m_log(log) {}

void ReadPromptsLogic::addPrompts(const std::vector<std::string>& names) {
    m_names.insert(m_names.end(), names.begin(), names.end());
    m_view.fillList(Control::Promptlist, m_names);
    m_view.selectIndex(Control::Promptlist, -1);
}

// Empty when no valid row is selected; both handlers still pass that name to the table.
std::string ReadPromptsLogic::pickedName() {
    const int index = m_view.selectedIndex(Control::Promptlist);
    if (index < 0 || static_cast<std::size_t>(index) >= m_names.size())
        return {};
    return m_names[static_cast<std::size_t>(index)];
}

void ReadPromptsLogic::Promptlist_Click() {
    if (const auto value = m_table.valueOf(pickedName()))
        m_view.setText(Control::PromptValue, *value);
}

void ReadPromptsLogic::SetVal_Click() {
    m_table.setValue(pickedName(), m_view.text(Control::PromptValue), m_log);
}

} // namespace vantrel::desk
