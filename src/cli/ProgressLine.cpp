#include "cli/ProgressLine.h"

#include "cli/TerminalColumns.h"
#include "log/ShownText.h"

namespace vantrel::cli {
namespace {

// ASCII, which every console's code page shows.
constexpr std::string_view kEllipsis = "...";

} // namespace

void ProgressLine::reportStarted(std::size_t index, std::size_t count, const std::string& name) {
    std::lock_guard lock(m_mutex);
    m_report = "Report " + std::to_string(index) + " of " + std::to_string(count) + ": ";
    m_name = log::shownText(name);
    m_rows = 0;
    drawLocked();
}

void ProgressLine::AddToLog(std::string_view strLog) {
    std::lock_guard lock(m_mutex);
    const bool shown = m_shown;
    eraseLocked();
    m_next.AddToLog(strLog);
    if (shown)
        drawLocked();
}

void ProgressLine::rowsWritten(std::uint64_t rows) {
    std::lock_guard lock(m_mutex);
    if (m_report.empty())
        return;
    m_rows = rows;
    drawLocked();
}

void ProgressLine::clear() {
    std::lock_guard lock(m_mutex);
    eraseLocked();
    m_report.clear();
}

void ProgressLine::eraseLocked() {
    if (!m_shown)
        return;
    m_terminal << erasingLocked() << std::flush;
    m_shown = false;
}

void ProgressLine::drawLocked() {
    const std::string line = fittedLineLocked();
    // One write, so the terminal never shows the line half drawn.
    m_terminal << erasingLocked() + line << std::flush;
    m_shown = true;
    m_shownColumns = textColumns(line);
}

std::string ProgressLine::erasingLocked() const {
    if (!m_shown)
        return "\r";
    return "\r" + std::string(m_shownColumns, ' ') + "\r";
}

std::string ProgressLine::fittedLineLocked() const {
    const std::string rows = m_rows > 0 ? ", " + std::to_string(m_rows) + " rows written" : "";
    std::string line = m_report + m_name + rows;
    const std::size_t width = m_columns ? m_columns() : 0;
    if (width == 0)
        return line;
    const std::size_t room = width - 1;
    if (textColumns(line) <= room)
        return line;
    const std::size_t kept = textColumns(m_report) + kEllipsis.size() + textColumns(rows);
    if (kept <= room)
        return m_report + m_name.substr(0, fittingLength(m_name, room - kept)) +
               std::string(kEllipsis) + rows;
    // Too narrow even for the report's number and rows: what fits of them.
    line.resize(fittingLength(line, room));
    return line;
}

} // namespace vantrel::cli
