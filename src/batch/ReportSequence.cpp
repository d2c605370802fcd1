#include "batch/ReportSequence.h"

#include <exception>

namespace vantrel::batch {

ReportSequence::ReportSequence(log::ActivityLog& log, JobObserver& observer)
    : m_log(log), m_observer(observer) {}

void ReportSequence::done(std::size_t place, std::vector<std::string> lines, ReportOutcome outcome,
                          bool ran) {
    std::unique_lock lock(m_mutex);
    m_waiting.emplace(place, Finished{std::move(lines), std::move(outcome), ran});
    // One thread writes at a time, outside the lock, so the others go on with their reports.
    if (m_writing)
        return;
    m_writing = true;
    for (auto next = m_waiting.find(m_next); next != m_waiting.end();
         next = m_waiting.find(m_next)) {
        Finished finished = std::move(next->second);
        m_waiting.erase(next);
        ++m_next;
        lock.unlock();
        write(finished);
        lock.lock();
    }
    m_writing = false;
}

void ReportSequence::write(const Finished& finished) {
    // A sink that fails loses its lines, never the reports after them.
    try {
        for (const std::string& line : finished.lines)
            m_log.AddToLog(line);
    } catch (const std::exception&) {
    }
    if (finished.ran)
        m_observer.reportFinished(finished.outcome.path,
                                  finished.outcome.status == ReportStatus::Exported);
    m_observer.reportDone(finished.outcome);
}

} // namespace vantrel::batch
