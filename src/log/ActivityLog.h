#pragma once

#include <string_view>

namespace vantrel::log {

// The one operation every step of a job or a prompt reading reports through; a sink
// decides where the line goes (the window's log box, standard output, memory).
class ActivityLog {
public:
    virtual ~ActivityLog() = default;

    // Appends one line exactly as given: no trimming, no time stamp, no escaping.
    virtual void AddToLog(std::string_view strLog) = 0;
};

} // namespace vantrel::log
