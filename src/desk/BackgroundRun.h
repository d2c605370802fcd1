#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace vantrel::desk {

// Runs one piece of work at a time on a thread of its own, so the window stays painted, and
// hands its end to the window's thread through post. Holds the request to stop after the
// current report for the run it was made in.
class BackgroundRun {
public:
    using Post = std::function<void(std::function<void()>)>;

    explicit BackgroundRun(Post post);
    ~BackgroundRun();
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;

    bool running() const { return m_running; }
    // Starts the work; finished runs on the window's thread once it has returned. False,
    // with nothing started, while another run goes on.
    bool start(std::function<void()> work, std::function<void()> finished);
    // A new command begins: a stop asked for an earlier run no longer holds.
    void clearStop() { m_stop = false; }
    // Asks the work to stop after the current report; a request made between clearStop and
    // the start holds for that run.
    void requestStop() { m_stop = true; }
    bool stopRequested() const { return m_stop; }
    // Asks the work to stop and waits for its thread.
    void stopAndWait();

private:
    Post m_post;
    std::jthread m_thread;
    std::atomic<bool> m_stop = false;
    bool m_running = false;
};

} // namespace vantrel::desk
