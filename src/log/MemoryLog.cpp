/*
 * Keeps every line twice: joined with CR LF, and bare.
 */
#include "log/MemoryLog.h"

namespace vantrel::log {

void MemoryLog::AddToLog(std::string_view strLog) {
    m_text.append(strLog);
    m_text.append("\r\n");
    m_lines.emplace_back(strLog);
}

} // namespace vantrel::log
