#include "batch/WatchedExport.h"

#include "batch/Seconds.h"

#include <condition_variable>
#include <mutex>
#include <optional>

namespace vantrel::batch {
namespace {

// How long a timed-out export may take to end once the application was asked to stop it.
constexpr std::chrono::seconds kInterruptGrace{2};

// Passes lines on until it is closed, and tells which step the export has reached.
class GatedLog : public log::ActivityLog {
public:
    explicit GatedLog(log::ActivityLog& target) : m_target(target) {}

    void AddToLog(std::string_view line) override {
        std::lock_guard lock(m_mutex);
        if (!m_open)
            return;
        if (line == "Open report file")
            m_step = "opening the report";
        else if (line == "Setting prompts")
            m_step = "setting prompts";
        else if (line == "Refreshing report")
            m_step = "refreshing";
        else if (line == "Calling export routine")
            m_step = "exporting";
        m_target.AddToLog(line);
    }

    // Stops passing lines on; returns the step reached.
    std::string close() {
        std::lock_guard lock(m_mutex);
        m_open = false;
        return m_step;
    }

private:
    log::ActivityLog& m_target;
    std::mutex m_mutex;
    bool m_open = true;
    std::string m_step = "opening the report";
};

// Reads the job's clock until it is closed, then repeats the last moment.
class GatedClock : public Clock {
public:
    explicit GatedClock(Clock& target) : m_target(target) {}

    LocalDateTime now() override {
        std::lock_guard lock(m_mutex);
        if (m_open)
            m_last = m_target.now();
        return m_last;
    }
    void close() {
        std::lock_guard lock(m_mutex);
        m_open = false;
    }

private:
    Clock& m_target;
    std::mutex m_mutex;
    bool m_open = true;
    LocalDateTime m_last;
};

} // namespace

// Everything the export thread touches, owned jointly so a given-up thread stays safe.
struct WatchedExport::Attempt {
    Attempt(JobContext& context)
        : spec(context.spec), app(context.BOApp), log(context.log), clock(context.clock),
          outputs(context.outputs), stopping(context.stopping), asked(context.asked),
          dates(context.dates), burst(context.burst) {
        for (std::size_t i = 0; i < prompts::Prompts::kSize; ++i) {
            const prompts::PromptEntry entry = context.prompts.entry(i);
            if (entry.Name.empty())
                break;
            if (entry.Set)
                prompts.preset(entry.Name, entry.Value);
        }
    }

    JobSpec spec;
    prompts::Prompts prompts;
    std::shared_ptr<reportapp::ReportApplication> app;
    GatedLog log;
    GatedClock clock;
    std::shared_ptr<WrittenOutputs> outputs;
    std::shared_ptr<const std::atomic<bool>> stopping;
    std::shared_ptr<AskedPrompts> asked;
    std::optional<DateTokens> dates;
    std::optional<PromptPreset> burst;
    std::atomic<bool> cancelled{false};

    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool exported = false;
    ExportDetails details;
};

WatchedExport::~WatchedExport() {
    finish(std::chrono::milliseconds(0));
}

WatchedExport::Result WatchedExport::run(JobContext& context, const std::string& path,
                                         std::chrono::milliseconds limit) {
    auto attempt = std::make_shared<Attempt>(context);
    std::thread thread([attempt, path] {
        JobContext own{attempt->spec,  attempt->app,        attempt->prompts, attempt->clock,
                       attempt->log,   &attempt->cancelled, attempt->outputs, attempt->stopping,
                       attempt->asked, attempt->dates,      attempt->burst};
        ExportDetails details;
        bool exported = false;
        try {
            exported = ExportReport(own, path, &details);
        } catch (const std::exception& error) {
            details.lastError = error.what();
        }
        std::lock_guard lock(attempt->mutex);
        attempt->done = true;
        attempt->exported = exported;
        attempt->details = std::move(details);
        attempt->finished.notify_all();
    });

    std::unique_lock lock(attempt->mutex);
    if (attempt->finished.wait_for(lock, limit, [&] { return attempt->done; })) {
        Result result{attempt->exported, false, attempt->details};
        lock.unlock();
        thread.join();
        return result;
    }
    lock.unlock();
    attempt->cancelled = true;
    const std::string step = attempt->log.close();
    attempt->clock.close();
    // Stops the given-up call where the application can; an application that stops an
    // export never puts its file in place afterwards.
    if (attempt->app) {
        try {
            attempt->app->interrupt();
        } catch (const std::exception&) {
        }
    }
    lock.lock();
    const bool ended =
        attempt->finished.wait_for(lock, kInterruptGrace, [&] { return attempt->done; });
    // An export that put its file in place before the stop won has done its work: its
    // steps all ran and logged before the time ran out, and nothing more follows them.
    Result result{attempt->exported, false, attempt->details};
    lock.unlock();
    if (ended) {
        thread.join();
        if (result.exported)
            return result;
    } else {
        m_abandoned.push_back({attempt, std::move(thread)});
    }
    result = Result();
    result.timedOut = true;
    result.details.lastError = timeoutDescription(limit, step);
    return result;
}

WatchedExport::Result WatchedExport::runInPlace(JobContext& context, const std::string& path,
                                                std::chrono::milliseconds limit,
                                                const std::function<void()>& giveUp) {
    Attempt attempt(context);
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::optional<std::string> timedOutIn;
    std::thread timer([&] {
        std::unique_lock lock(mutex);
        if (finished.wait_for(lock, limit, [&] { return done; }))
            return;
        // Nothing the export does from here on reaches the log or starts a step.
        attempt.cancelled = true;
        timedOutIn = attempt.log.close();
        attempt.clock.close();
        lock.unlock();
        try {
            giveUp();
        } catch (const std::exception&) {
        }
    });

    JobContext own{attempt.spec,  attempt.app,        attempt.prompts, attempt.clock,
                   attempt.log,   &attempt.cancelled, attempt.outputs, attempt.stopping,
                   attempt.asked, attempt.dates,      attempt.burst};
    Result result;
    try {
        result.exported = ExportReport(own, path, &result.details);
    } catch (const std::exception& error) {
        result.details.lastError = error.what();
    }
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_all();
    timer.join();
    if (timedOutIn) {
        result.exported = false;
        result.timedOut = true;
        result.details.lastError = timeoutDescription(limit, *timedOutIn);
    }
    return result;
}

void WatchedExport::finish(std::chrono::milliseconds grace) {
    const auto deadline = std::chrono::steady_clock::now() + grace;
    for (Abandoned& abandoned : m_abandoned) {
        std::unique_lock lock(abandoned.attempt->mutex);
        const bool done = abandoned.attempt->finished.wait_until(
            lock, deadline, [&] { return abandoned.attempt->done; });
        lock.unlock();
        // A call that never returns must not hold the job; the thread owns what it touches.
        if (done)
            abandoned.thread.join();
        else
            abandoned.thread.detach();
    }
    m_abandoned.clear();
}

std::string timeoutDescription(std::chrono::milliseconds limit, const std::string& step) {
    return "Timed out after " + secondsText(limit) + " s while " + step;
}

} // namespace vantrel::batch
