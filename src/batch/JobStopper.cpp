/*
 * Keeps the first stop reason under a mutex, so a request reaches the job whether it comes before
 * or after attach().
 */
#include "batch/JobStopper.h"

namespace vantrel::batch {

void JobStopper::requestStop(const std::string& reason) {
    std::lock_guard lock(m_mutex);
    if (m_reason)
        return;
    m_reason = reason;
    // Runs with the mutex held: the callback must not call this object, and detach() waits until
    // it has returned.
    if (m_stop)
        m_stop(reason);
}

void JobStopper::attach(Stop stop) {
    std::lock_guard lock(m_mutex);
    m_stop = std::move(stop);
    if (m_reason)
        m_stop(*m_reason);
}

void JobStopper::detach() {
    std::lock_guard lock(m_mutex);
    m_stop = nullptr;
}

} // namespace vantrel::batch
