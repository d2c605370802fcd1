#pragma once

#include "log/ActivityLog.h"

#include <QObject>
#include <QPointer>

namespace vantrel::ui {

// Hands each line from a worker thread to a log that lives on the receiver's thread, in
// the order written; lines for a receiver that is gone are dropped.
class QueuedLog : public log::ActivityLog {
public:
    QueuedLog(QObject& receiver, log::ActivityLog& target);

    void AddToLog(std::string_view strLog) override;

private:
    QPointer<QObject> m_receiver;
    log::ActivityLog& m_target;
};

} // namespace vantrel::ui
