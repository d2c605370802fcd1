/*
 * Carries out the window's two kinds of work, running a job and reading prompt names. Both first
 * flatten the job description and the typed password into one settings object through
 * settingsOf(), then build their collaborators as locals and hand over to batch::Job or
 * prompts::PromptWalk. A job reports to the observer through the summary; a prompt reading is
 * stopped through a wrapped selection instead.
 */
#include "desk/WindowRun.h"

#include "batch/Job.h"
#include "batch/JobWords.h"
#include "batch/RunSettingsValues.h"
#include "batch/RunSummary.h"
#include "env/ReportFolder.h"
#include "prompts/PromptWalk.h"

#include <algorithm>
#include <chrono>
#include <memory>

namespace vantrel::desk {
namespace {

batch::RunSettingsValues settingsOf(const batch::JobSpec& job, const std::string& password) {
    batch::RunSettingsValues settings;
    settings.user = job.user;
    settings.pass = password;
    settings.logon = batch::wordOf(job.logon);
    settings.cms = job.cms;
    settings.source = job.source;
    for (std::string& name : env::listReportFiles(job.source)) {
        // Without a report list every file is selected; an empty list selects none. This is worked
        // out before the name is moved into the entry below.
        const bool selected =
            !job.reports ||
            std::find(job.reports->begin(), job.reports->end(), name) != job.reports->end();
        settings.entries.push_back({std::move(name), selected});
    }
    settings.target = job.target;
    settings.format = batch::wordOf(job.format);
    settings.prompts = job.applyPrompts;
    settings.affix = job.affix != batch::AffixKind::None;
    settings.kind = batch::wordOf(job.affix);
    settings.after = job.affixPlace == batch::AffixPlace::After;
    return settings;
}

// A selection that counts no further entry once a stop was asked for.
class StoppableSelection : public prompts::ReportSelection {
public:
    // Keeps references to both arguments, so the selection and the callable must outlive this
    // object.
    StoppableSelection(prompts::ReportSelection& selection, const std::function<bool()>& stop)
        : m_selection(selection), m_stop(stop) {}

    std::string sourceFolder() override { return m_selection.sourceFolder(); }
    std::size_t entryCount() override { return m_selection.entryCount(); }
    std::string entryName(std::size_t index) override { return m_selection.entryName(index); }
    bool entrySelected(std::size_t index) override {
        // Only this answer changes after a stop; count and names stay as they were, so indexes
        // remain valid during a walk.
        return !m_stop() && m_selection.entrySelected(index);
    }

private:
    prompts::ReportSelection& m_selection;
    const std::function<bool()>& m_stop;
};

} // namespace

std::string runWindowJob(const batch::JobSpec& job, const std::string& password,
                         WindowRunServices services, batch::JobObserver& observer) {
    batch::RunSettingsValues settings = settingsOf(job, password);
    std::shared_ptr<reportapp::ReportApplication> BOApp;
    batch::JobContext context{settings, BOApp, services.prompts, services.clock, services.log};
    // Sits between the job and the window's observer, and afterwards supplies the summary line.
    batch::RunSummary summary(&observer);
    batch::JobOptions options{job.reportTimeout, job.retries, job.checkOutputs};
    batch::Job run(context, services.factory, services.processes, &summary, options);
    // A steady clock keeps the duration right when the system time is changed during the run.
    const auto started = std::chrono::steady_clock::now();
    if (run.StartBO() == batch::JobOutcome::CouldNotRun)
        return {};
    return summary.summaryLine(std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started));
}

std::vector<std::string> readWindowPrompts(const batch::JobSpec& job, const std::string& password,
                                           logon::PromptReaderValues reader,
                                           WindowRunServices services,
                                           const std::function<bool()>& stopRequested) {
    batch::RunSettingsValues settings = settingsOf(job, password);
    // The settings object is itself the selection being wrapped. Both are declared before the walk
    // and so outlive it.
    StoppableSelection selection(settings, stopRequested);
    std::shared_ptr<reportapp::ReportApplication> BOApp;
    prompts::PromptWalk walk(services.factory, BOApp, reader, settings, selection,
                             services.prompts, services.processes, services.log);
    return walk.WalkThruFiles();
}

} // namespace vantrel::desk
