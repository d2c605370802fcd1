#pragma once

#include "log/ActivityLog.h"

#include <mutex>
#include <string>
#include <vector>

namespace vantrel::batch {

// Keeps a worker's lines until the job writes them, so each report's lines stay together and
// reach the log in the folder's order.
class HeldLog : public log::ActivityLog {
public:
    void AddToLog(std::string_view strLog) override;

    // The lines held so far; the log is empty afterwards.
    std::vector<std::string> take();

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

} // namespace vantrel::batch
