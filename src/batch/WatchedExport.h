#pragma once

#include "batch/ExportReport.h"
#include "batch/JobContext.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace vantrel::batch {

// Runs the export of one report on a thread of its own and gives up on it after a time
// limit: it asks the application to interrupt the call and gives it a short grace to end.
// An export that had put its file in place by then counts as exported. A given-up export
// keeps running until its call returns, but it logs nothing more and starts no further
// step; finish() collects such threads at the end of a job.
class WatchedExport {
public:
    struct Result {
        bool exported = false;
        bool timedOut = false;
        ExportDetails details;
    };

    WatchedExport() = default;
    WatchedExport(const WatchedExport&) = delete;
    WatchedExport& operator=(const WatchedExport&) = delete;
    ~WatchedExport();

    Result run(JobContext& context, const std::string& path, std::chrono::milliseconds limit);

    // The same for an application whose objects only their creating thread may call: the
    // export runs here, and when the limit passes giveUp runs on a timer thread to end
    // the application, which makes the pending call return.
    Result runInPlace(JobContext& context, const std::string& path, std::chrono::milliseconds limit,
                      const std::function<void()>& giveUp);

    // Waits up to the grace time for given-up exports to return, then lets the rest go.
    void finish(std::chrono::milliseconds grace);

private:
    struct Attempt;
    struct Abandoned {
        std::shared_ptr<Attempt> attempt;
        std::thread thread;
    };
    std::vector<Abandoned> m_abandoned;
};

// "Timed out after 300 s while refreshing", for a limit and the step that was running.
std::string timeoutDescription(std::chrono::milliseconds limit, const std::string& step);

} // namespace vantrel::batch
