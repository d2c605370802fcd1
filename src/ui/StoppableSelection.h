#pragma once

#include "prompts/ReportSelection.h"

#include <functional>

namespace vantrel::ui {

// A report selection that counts no further entry as selected once a stop was asked for,
// so a prompt reading ends after the current report and still runs its closing steps.
class StoppableSelection : public prompts::ReportSelection {
public:
    StoppableSelection(prompts::ReportSelection& selection, std::function<bool()> stopRequested)
        : m_selection(selection), m_stopRequested(std::move(stopRequested)) {}

    std::string sourceFolder() override { return m_selection.sourceFolder(); }
    std::size_t entryCount() override { return m_selection.entryCount(); }
    std::string entryName(std::size_t index) override { return m_selection.entryName(index); }
    bool entrySelected(std::size_t index) override {
        return !m_stopRequested() && m_selection.entrySelected(index);
    }

private:
    prompts::ReportSelection& m_selection;
    std::function<bool()> m_stopRequested;
};

} // namespace vantrel::ui
