#pragma once

#include "batch/JobObserver.h"
#include "log/ActivityLog.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>

namespace vantrel::cli {

// One line on a terminal's standard error that shows the report under way (report i of n,
// its name, the rows its export has written), redrawn in place. Log lines pass through it
// to the log, the line cleared before each and drawn again after, so the two never mix on
// one terminal. Any thread may call it.
class ProgressLine : public batch::JobObserver, public log::ActivityLog {
public:
    ProgressLine(std::ostream& terminal, log::ActivityLog& next)
        : m_terminal(terminal), m_next(next) {}
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void reportStarted(std::size_t index, std::size_t count, const std::string& name) override;
    void AddToLog(std::string_view strLog) override;
    // The export under way has written this many rows.
    void rowsWritten(std::uint64_t rows);
    // Takes the line off the terminal; what is written later starts on a clean line.
    void clear();

private:
    void eraseLocked();
    void drawLocked();

    std::ostream& m_terminal;
    log::ActivityLog& m_next;
    std::mutex m_mutex;
    std::string m_report; // "Report 2 of 5: Sales.rep"; empty before the first report
    std::uint64_t m_rows = 0;
    bool m_shown = false;
};

} // namespace vantrel::cli
