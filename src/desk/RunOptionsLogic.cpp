#include "desk/RunOptionsLogic.h"

#include <cmath>

namespace vantrel::desk {

RunOptionsLogic::RunOptionsLogic(View& view, RunOptions initial)
    : m_view(view), m_initial(initial) {}

void RunOptionsLogic::load() {
    m_view.setNumber(Control::ReportTimeout,
                     static_cast<double>(m_initial.reportTimeout.count()) / 1000.0);
    m_shownTimeout = m_view.number(Control::ReportTimeout);
    m_view.setNumber(Control::Retries, m_initial.retries);
}

RunOptions RunOptionsLogic::options() {
    RunOptions edited = m_initial;
    if (const double shown = m_view.number(Control::ReportTimeout); shown != m_shownTimeout)
        edited.reportTimeout = std::chrono::milliseconds(std::llround(shown * 1000.0));
    edited.retries = static_cast<int>(std::lround(m_view.number(Control::Retries)));
    return edited;
}

} // namespace vantrel::desk
