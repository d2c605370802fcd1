/*
 * Copies a set of run options into the dialog's fields and builds an edited set back from them.
 * load() must run before options(): besides filling the fields, it records the time limit as the
 * field reports it, and options() compares against that to tell whether the user changed it.
 */
#include "desk/RunOptionsLogic.h"

#include "batch/DateTokens.h"
#include "batch/Seconds.h"

#include <cmath>

namespace vantrel::desk {

RunOptionsLogic::RunOptionsLogic(View& view, RunOptions initial)
    : m_view(view), m_initial(initial) {}

std::string RunOptionsLogic::dateTokenHelp() {
    return "Prompt values and the name template may hold the dates " +
           std::string(batch::DateTokens::kList) +
           ", each with a format after a colon ({prev-month-start:%d.%m.%Y}); the template also "
           "{name}, {file} and {prompt:NAME}. Write {{ and }} for braces.";
}

void RunOptionsLogic::load() {
    m_view.setNumber(Control::ReportTimeout, batch::secondsOf(m_initial.reportTimeout));
    // Read back from the field because the field rounds: with one decimal, 1240 ms reads as 1.2.
    // If it still reads 1.2 later, options() keeps 1240 ms instead of turning it into 1200.
    m_shownTimeout = m_view.number(Control::ReportTimeout);
    m_view.setNumber(Control::Retries, m_initial.retries);
    m_view.setText(Control::NameTemplate, m_initial.nameTemplate);
    m_view.setHint(Control::NameTemplate, "{name}");
    m_view.setText(Control::BurstPrompt, m_initial.burstPrompt);
    m_view.setText(Control::BurstValues, m_initial.burstValues);
    m_view.setHint(Control::BurstValues, "North,South or @/path/values.txt");
    m_view.setText(Control::DateTokenHelp, dateTokenHelp());
}

RunOptions RunOptionsLogic::options() {
    RunOptions edited = m_initial;
    if (const double shown = m_view.number(Control::ReportTimeout); shown != m_shownTimeout)
        edited.reportTimeout = batch::millisecondsOf(shown);
    // The field yields a double, so it is rounded; a plain cast would cut 2.9999 down to 2.
    edited.retries = static_cast<int>(std::lround(m_view.number(Control::Retries)));
    edited.nameTemplate = m_view.text(Control::NameTemplate);
    edited.burstPrompt = m_view.text(Control::BurstPrompt);
    edited.burstValues = m_view.text(Control::BurstValues);
    return edited;
}

} // namespace vantrel::desk
