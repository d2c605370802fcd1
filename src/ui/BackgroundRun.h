#pragma once

#include "batch/JobObserver.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <thread>

namespace vantrel::ui {

// Runs one piece of work at a time on a thread of its own, so the window stays painted,
// and reports its progress and its end on the window's thread. As a job observer it
// counts the reports done and answers a request to stop after the current one.
class BackgroundRun : public QObject, public batch::JobObserver {
    Q_OBJECT
public:
    explicit BackgroundRun(QObject* parent = nullptr);
    ~BackgroundRun() override;

    bool running() const { return m_running; }
    // Starts the work; finished runs on this object's thread once it has returned. False,
    // with nothing started, while another run goes on.
    bool start(std::function<void()> work, std::function<void()> finished);
    // Asks the work to stop after the current report; a request made just before a start
    // holds for that run.
    void requestStop() { m_stop = true; }
    bool stopping() const { return m_stop; }
    // Asks the work to stop and waits for its thread.
    void stopAndWait();

    void jobStarted(std::size_t selectedCount) override;
    void reportFinished(const std::string& path, bool exported) override;
    bool stopRequested() override { return m_stop; }

signals:
    void progressed(int done, int total);

private:
    std::jthread m_thread;
    std::atomic<bool> m_stop = false;
    bool m_running = false;
    std::atomic<int> m_done = 0;
    std::atomic<int> m_total = 0;
};

} // namespace vantrel::ui
