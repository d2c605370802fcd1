#pragma once

#include "batch/JobObserver.h"
#include "desk/BackgroundRun.h"
#include "desk/MainView.h"

#include <atomic>

namespace vantrel::desk {

// Follows a run from its worker: counts the reports done on the window's progress bar and
// answers whether the user asked to stop after the current report.
class RunProgress : public batch::JobObserver {
public:
    RunProgress(MainView& view, BackgroundRun& run) : m_view(view), m_run(run) {}

    void jobStarted(std::size_t selectedCount) override;
    void reportFinished(const std::string& path, bool exported) override;
    bool stopRequested() override { return m_run.stopRequested(); }

    // "2 of 5 reports".
    static std::string progressText(int done, int total);

private:
    void show(int done);

    MainView& m_view;
    BackgroundRun& m_run;
    std::atomic<int> m_done = 0;
    std::atomic<int> m_total = 0;
};

} // namespace vantrel::desk
