#pragma once

#include "log/ActivityLog.h"

#include <string>
#include <vector>

namespace vantrel::log {

// Keeps the log as the window's log box holds it: every line followed by CR LF.
class MemoryLog : public ActivityLog {
public:
    void AddToLog(std::string_view strLog) override;

    // The whole text, each line ended by CR LF.
    const std::string& text() const { return m_text; }
    // The lines as they were appended, for assertions.
    const std::vector<std::string>& lines() const { return m_lines; }

private:
    std::string m_text;
    std::vector<std::string> m_lines;
};

} // namespace vantrel::log
