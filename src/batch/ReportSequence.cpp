#include "batch/ReportSequence.h"

#include <exception>

namespace vantrel::batch {

ReportSequence::ReportSequence(log::ActivityLog& log, JobObserver& observer, std::size_t count)
    : m_log(log), m_observer(observer), m_places(count) {}

void ReportSequence::done(std::size_t place, std::vector<std::string> lines, ReportOutcome outcome,
                          bool ran) {
    if (place >= m_places.size())
        return;
    auto finished = std::make_unique<Finished>(Finished{std::move(lines), std::move(outcome), ran});
    std::unique_lock lock(m_mutex);
    m_places[place] = std::move(finished);
    // One thread writes at a time, outside the lock, so the others go on with their reports.
    if (m_writing)
        return;
    m_writing = true;
    while (m_next < m_places.size() && m_places[m_next]) {
        std::unique_ptr<Finished> next = std::move(m_places[m_next]);
        ++m_next;
        lock.unlock();
        write(*next);
        next.reset();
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
