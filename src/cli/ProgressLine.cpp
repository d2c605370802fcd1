#include "cli/ProgressLine.h"

#include "log/ShownText.h"

namespace vantrel::cli {
namespace {

// Back to the line's start, then erase to its end.
constexpr const char* kErase = "\r\x1b[K";

} // namespace

void ProgressLine::reportStarted(std::size_t index, std::size_t count, const std::string& name) {
    std::lock_guard lock(m_mutex);
    m_report = "Report " + std::to_string(index) + " of " + std::to_string(count) + ": " +
               log::shownText(name);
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
    m_terminal << kErase << std::flush;
    m_shown = false;
}

void ProgressLine::drawLocked() {
    m_terminal << kErase << m_report;
    if (m_rows > 0)
        m_terminal << ", " << m_rows << " rows written";
    m_terminal << std::flush;
    m_shown = true;
}

} // namespace vantrel::cli
