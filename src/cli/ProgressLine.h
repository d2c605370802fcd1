#pragma once

#include "batch/JobObserver.h"
#include "log/ActivityLog.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>

namespace vantrel::cli {

// One line on a terminal's standard error that shows the report under way (report i of n,
// its name, the rows its export has written), redrawn in place. Log lines pass through it
// to the log, the line cleared before each and drawn again after, so the two never mix on
// one terminal. Any thread may call it. It is erased with blanks, since not every console
// understands escapes, and cut to the terminal's width less one column, since going back to
// the start of a line that wrapped reaches only its last row.
class ProgressLine : public batch::JobObserver, public log::ActivityLog {
public:
    // `columns` tells the terminal's width at each drawing, 0 when not known (then the line
    // is never cut).
    ProgressLine(std::ostream& terminal, log::ActivityLog& next,
                 std::function<std::size_t()> columns = {})
        : m_terminal(terminal), m_next(next), m_columns(std::move(columns)) {}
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
    std::string erasingLocked() const;
    std::string fittedLineLocked() const;

    std::ostream& m_terminal;
    log::ActivityLog& m_next;
    std::function<std::size_t()> m_columns;
    std::mutex m_mutex;
    std::string m_report; // "Report 2 of 5: "; empty before the first report
    std::string m_name;   // the report's name as shown
    std::uint64_t m_rows = 0;
    bool m_shown = false;
    std::size_t m_shownColumns = 0;
};

} // namespace vantrel::cli
