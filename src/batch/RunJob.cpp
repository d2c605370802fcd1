/*
 * Turns a job spec into a finished result. The spec's tokens are checked, the plan and prompt
 * table are built, and the job then runs with a collector between it and the caller's observer.
 * The collector gathers outcomes during the run, and they move into the result afterwards with the
 * times, warnings and error text. A stop can come through the observer's stopRequested or, when
 * the services carry a stopper, through a callback attached to it.
 */
#include "batch/RunJob.h"

#include "batch/Bursting.h"
#include "batch/Job.h"
#include "log/ShownText.h"

#include <mutex>

namespace vantrel::batch {
namespace {

// Keeps each report's outcome for the result and passes every call on.
class OutcomeCollector : public JobObserver {
public:
    explicit OutcomeCollector(JobObserver& next) : m_next(next) {}

    void jobStarted(std::size_t selectedCount) override { m_next.jobStarted(selectedCount); }
    void reportStarted(std::size_t index, std::size_t count, const std::string& name) override {
        m_next.reportStarted(index, count, name);
    }
    void reportFinished(const std::string& path, bool exported) override {
        m_next.reportFinished(path, exported);
    }
    void reportDone(const ReportOutcome& outcome) override {
        {
            // The lock ends before the next observer is called, so slow work there does not hold
            // up another thread's append.
            std::lock_guard lock(m_mutex);
            m_outcomes.push_back(outcome);
        }
        m_next.reportDone(outcome);
    }
    bool stopRequested() override { return m_next.stopRequested(); }

    // Moves the list out rather than copying it, so it is meant for one call, after the job has
    // returned.
    std::vector<ReportOutcome> take() {
        std::lock_guard lock(m_mutex);
        return std::move(m_outcomes);
    }

private:
    JobObserver& m_next;
    std::mutex m_mutex;
    std::vector<ReportOutcome> m_outcomes;
};

// A preset that no opened report asks is most likely a misspelt name, whose value the job
// silently left out.
std::vector<std::string> unusedPresetWarnings(const JobSpec& spec, const AskedPrompts& asked) {
    std::vector<std::string> warnings;
    // With no report counted, every preset would look unasked, so nothing is warned about.
    if (!spec.applyPrompts || asked.reportCount() == 0)
        return warnings;
    for (const PromptPreset& preset : spec.presets) {
        if (asked.asks(preset.name))
            continue;
        std::string warning = "No report that ran asks the prompt " + log::quotedText(preset.name);
        const std::string closest = asked.closestTo(preset.name);
        warning += closest.empty() ? ", so its value was not used"
                                   : "; did you mean " + log::quotedText(closest) + "?";
        warnings.push_back(std::move(warning));
    }
    return warnings;
}

} // namespace

JobResult runJob(const JobSpec& spec, JobServices& services, JobObserver& observer) {
    const auto started = std::chrono::steady_clock::now();
    checkTokens(spec);
    JobPlan plan = planJob(spec);
    if (!spec.burst.prompt.empty())
        plan.burstValues = burstValues(spec.burst);
    prompts::Prompts table;
    fillPromptTable(table, plan.spec.presets);

    OutcomeCollector collector(observer);
    // The job keeps to the plan, table and collector declared above it, which therefore outlive
    // it.
    Job job(plan, services, table, collector);
    // Detached before the job is gone, whatever StartBO throws.
    struct Attached {
        JobStopper* stopper;
        ~Attached() {
            if (stopper)
                stopper->detach();
        }
    } attached{services.stopper};
    // The callback holds the job by reference and is valid only until detach. The guard is
    // declared after the job, so it is destroyed first, on a normal return as well as on an
    // exception.
    if (services.stopper)
        services.stopper->attach([&job](const std::string& reason) { job.requestStop(reason); });
    JobResult result;
    result.outcome = job.StartBO();
    result.started = job.startedAt();
    result.finished = job.finishedAt();
    result.reports = collector.take();
    result.warnings = unusedPresetWarnings(plan.spec, job.askedPrompts());
    if (result.outcome == JobOutcome::CouldNotRun) {
        result.error = job.startError();
    } else if (result.outcome == JobOutcome::AllExported && plan.reports.empty()) {
        // An empty plan has no report that could fail, so it arrives here as AllExported and is
        // renamed. Whether the spec names its reports decides which message is given.
        result.outcome = JobOutcome::NothingToRun;
        result.error = spec.reports ? "Nothing to run: no report is selected"
                                    : "Nothing to run: the source folder \"" + plan.spec.source +
                                          "\" holds no report";
    }
    // Measured on the steady clock from the top of the function, so it includes checking and
    // planning and is not affected by changes to the system time.
    result.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    return result;
}

} // namespace vantrel::batch
