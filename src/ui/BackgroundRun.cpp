/*
 * Runs a callable on a worker thread and returns to the object's thread through a queued call,
 * which joins the worker and runs the completion callback. That call also clears m_running, so a
 * new start is refused until the event loop has delivered it.
 */
#include "ui/BackgroundRun.h"

namespace vantrel::ui {

BackgroundRun::BackgroundRun(QObject* parent) : QObject(parent) {}

BackgroundRun::~BackgroundRun() {
    stopAndWait();
}

bool BackgroundRun::start(std::function<void()> work, std::function<void()> finished) {
    if (m_running)
        return false;
    if (m_thread.joinable())
        m_thread.join();
    m_running = true;
    m_done = 0;
    m_total = 0;
    m_thread = std::jthread([this, work = std::move(work), finished = std::move(finished)] {
        try {
            work();
        } catch (...) {
            // The work reports its own failures; nothing may escape the thread.
        }
        QMetaObject::invokeMethod(
            this,
            [this, finished] {
                m_running = false;
                if (m_thread.joinable())
                    m_thread.join();
                finished();
            },
            Qt::QueuedConnection);
    });
    return true;
}

// Blocks until the work returns, so work that doesn't poll the stop flag holds up the caller, the
// destructor included.
void BackgroundRun::stopAndWait() {
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void BackgroundRun::jobStarted(std::size_t selectedCount) {
    m_total = static_cast<int>(selectedCount);
    emit progressed(0, m_total);
}

// Counts failed reports too, since the exported flag is ignored.
void BackgroundRun::reportFinished(const std::string&, bool) {
    emit progressed(++m_done, m_total);
}

} // namespace vantrel::ui
