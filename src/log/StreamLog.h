#pragma once

#include "log/ActivityLog.h"

#include <mutex>
#include <ostream>

namespace vantrel::log {

// Writes each line to a stream as soon as it is logged, so a scheduler sees progress.
class StreamLog : public ActivityLog {
public:
    explicit StreamLog(std::ostream& out) : m_out(out) {}

    void AddToLog(std::string_view strLog) override;

private:
    std::ostream& m_out;
    std::mutex m_mutex;
};

} // namespace vantrel::log
