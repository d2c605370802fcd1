/*
 * Collects lines under a mutex and hands them over in one move, leaving the log empty for the next
 * report.
 */
#include "batch/HeldLog.h"

#include <utility>

namespace vantrel::batch {

void HeldLog::AddToLog(std::string_view strLog) {
    std::lock_guard lock(m_mutex);
    m_lines.emplace_back(strLog);
}

std::vector<std::string> HeldLog::take() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_lines, {});
}

} // namespace vantrel::batch
