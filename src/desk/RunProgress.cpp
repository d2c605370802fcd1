/*
 * Turns a job's start and each finished report into a progress update posted to the window.
 */
#include "desk/RunProgress.h"

namespace vantrel::desk {

std::string RunProgress::progressText(int done, int total) {
    return std::to_string(done) + " of " + std::to_string(total) + " reports";
}

void RunProgress::show(int done) {
    // The posted closure holds copies of both counts, so a later report cannot alter this update.
    const int total = m_total;
    m_view.post([view = &m_view, done, total] {
        view->setProgress(done, total, progressText(done, total));
    });
}

void RunProgress::jobStarted(std::size_t selectedCount) {
    m_total = static_cast<int>(selectedCount);
    show(0);
}

void RunProgress::reportFinished(const std::string&, bool) {
    show(++m_done);
}

} // namespace vantrel::desk
