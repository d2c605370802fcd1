/*
 * Queues each line with its own copy of the text, since the caller's view may be gone when the
 * call runs.
 */
#include "ui/QueuedLog.h"

#include <string>

namespace vantrel::ui {

QueuedLog::QueuedLog(QObject& receiver, log::ActivityLog& target)
    : m_receiver(&receiver), m_target(target) {}

void QueuedLog::AddToLog(std::string_view strLog) {
    QMetaObject::invokeMethod(
        m_receiver.data(),
        [target = &m_target, line = std::string(strLog)] { target->AddToLog(line); },
        Qt::QueuedConnection);
}

} // namespace vantrel::ui
