#include "desk/RunOptionsLogic.h"

#include "batch/Seconds.h"

#include <cmath>

namespace vantrel::desk {

RunOptionsLogic::RunOptionsLogic(View& view, RunOptions initial)
    : m_view(view), m_initial(initial) {}

void RunOptionsLogic::load() {
    m_view.setNumber(Control::ReportTimeout, batch::secondsOf(m_initial.reportTimeout));
    m_shownTimeout = m_view.number(Control::ReportTimeout);
    m_view.setNumber(Control::Retries, m_initial.retries);
}

RunOptions RunOptionsLogic::options() {
    RunOptions edited = m_initial;
    if (const double shown = m_view.number(Control::ReportTimeout); shown != m_shownTimeout)
        edited.reportTimeout = batch::millisecondsOf(shown);
    edited.retries = static_cast<int>(std::lround(m_view.number(Control::Retries)));
    return edited;
}

} // namespace vantrel::desk
