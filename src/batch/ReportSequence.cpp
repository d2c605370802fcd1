#include "batch/ReportSequence.h"

#include <algorithm>
#include <exception>

namespace vantrel::batch {

ReportSequence::ReportSequence(log::ActivityLog& log, JobObserver& observer, std::size_t count,
                               std::size_t workers)
    : m_log(log), m_observer(observer), m_places(count), m_unfreed(workers) {}

void ReportSequence::done(std::size_t place, std::size_t worker, std::vector<std::string> lines,
                          ReportOutcome outcome, bool ran) {
    if (place >= m_places.size() || worker >= m_unfreed.size())
        return;
    // The places before m_next are written and no other thread looks at them again.
    std::vector<std::size_t>& unfreed = m_unfreed[worker];
    const std::size_t written = m_next.load(std::memory_order_acquire);
    const auto kept = std::partition(unfreed.begin(), unfreed.end(),
                                     [written](std::size_t before) { return before >= written; });
    for (auto at = kept; at != unfreed.end(); ++at)
        m_places[*at].reset();
    unfreed.erase(kept, unfreed.end());
    unfreed.push_back(place);

    auto finished = std::make_unique<Finished>(Finished{std::move(lines), std::move(outcome), ran});
    std::unique_lock lock(m_mutex);
    m_places[place] = std::move(finished);
    // One thread writes at a time, outside the lock, so the others go on with their reports.
    if (m_writing)
        return;
    m_writing = true;
    for (std::size_t next = m_next.load(); next < m_places.size() && m_places[next];
         next = m_next.load()) {
        lock.unlock();
        write(*m_places[next]);
        lock.lock();
        m_next.store(next + 1, std::memory_order_release);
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
