/*
 * One lock spans write and flush, so concurrent lines stay whole.
 */
#include "log/StreamLog.h"

namespace vantrel::log {

void StreamLog::AddToLog(std::string_view strLog) {
    std::lock_guard lock(m_mutex);
    m_out << strLog << '\n';
    m_out.flush();
}

} // namespace vantrel::log
