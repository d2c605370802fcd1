/*
 * Runs the work on its own thread and posts its end, where m_running is cleared and the thread
 * joined before finished is called, so finished may start the next run.
 */
#include "desk/BackgroundRun.h"

namespace vantrel::desk {

BackgroundRun::BackgroundRun(Post post) : m_post(std::move(post)) {}

BackgroundRun::~BackgroundRun() {
    stopAndWait();
}

bool BackgroundRun::start(std::function<void()> work, std::function<void()> finished) {
    if (m_running)
        return false;
    if (m_thread.joinable())
        m_thread.join();
    m_running = true;
    m_thread = std::jthread([this, work = std::move(work), finished = std::move(finished)] {
        try {
            work();
        } catch (...) {
            // The work reports its own failures; nothing may escape the thread.
        }
        m_post([this, finished] {
            m_running = false;
            // Not joinable when stopAndWait has joined it before the posted end was handled.
            if (m_thread.joinable())
                m_thread.join();
            finished();
        });
    });
    return true;
}

void BackgroundRun::stopAndWait() {
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace vantrel::desk
