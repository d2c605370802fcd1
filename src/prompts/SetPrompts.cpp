/*
 * Compares each prompt variable of the document with the table's used entries by exact name and
 * sets the values found. entry() hands out a copy, so the table is not locked while the document
 * is being called.
 */
#include "prompts/SetPrompts.h"

namespace vantrel::prompts {

void SetPrompts(reportapp::ReportDocument& bodoc, const Prompts& table, log::ActivityLog& log) {
    for (const auto& variable : bodoc.variables()->items()) {
        if (!variable->promptFlag())
            continue;
        for (std::size_t i = 0; i < Prompts::kSize; ++i) {
            const PromptEntry entry = table.entry(i);
            if (entry.Name.empty())
                break;
            if (!entry.Set || variable->variableName() != entry.Name)
                continue;
            bodoc.variables()->add(variable->variableName())->setValue(entry.Value);
            log.AddToLog("Set prompt " + variable->variableName() + " to " + entry.Value);
        }
    }
}

} // namespace vantrel::prompts
