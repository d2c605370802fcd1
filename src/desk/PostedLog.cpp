/*
 * Posts an owned copy of each line, since the caller's view may have ended when the window's
 * thread runs the task.
 */
#include "desk/PostedLog.h"

#include <string>

namespace vantrel::desk {

void PostedLog::AddToLog(std::string_view strLog) {
    m_view.post([target = &m_target, line = std::string(strLog)] { target->AddToLog(line); });
}

} // namespace vantrel::desk
