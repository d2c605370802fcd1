/*
 * Drives a report application through start, logon, exports and restarts, and turns each report
 * into an outcome. startApplication() must have succeeded before asksPrompt() or runReport() can
 * use the application; runReport() then restarts it between failed attempts. interrupt() and
 * close() can come from another thread meanwhile, so m_mutex guards the swap of the application,
 * the running flag and the killing of processes. What comes in through the WorkerShare, such as
 * the stop flag, is passed on in the context that the exports work with.
 */
#include "batch/ReportWorker.h"

#include "batch/ExportReport.h"
#include "batch/IgnoringFailure.h"
#include "batch/JobWords.h"
#include "env/KillProcess.h"
#include "logon/BO_Login.h"

#include "reportapp/ReportDocument.h"

#include <algorithm>

namespace vantrel::batch {

ReportWorker::ReportWorker(const JobPlan& plan, JobServices& services, prompts::Prompts& table,
                           log::ActivityLog& log, WorkerShare share)
    : m_plan(plan), m_services(services),
      m_share(std::move(share)), m_context{m_plan.spec, m_BOApp, table, services.clock, log} {
    m_context.outputs = m_share.outputs;
    m_context.stopping = m_share.stopping;
    m_context.turns = m_share.turns;
    m_context.asked = m_share.asked;
}

void ReportWorker::setApplication(std::shared_ptr<reportapp::ReportApplication> application) {
    {
        std::lock_guard lock(m_mutex);
        // Under the lock, interrupt() and close() find either the old application or the new one,
        // never a half-changed pointer.
        m_BOApp.swap(application);
    }
    // The replaced application is released here, outside the lock.
}

void ReportWorker::setReportRunning(bool running) {
    std::lock_guard lock(m_mutex);
    m_reportRunning = running;
}

void ReportWorker::endApplicationProcesses() {
    std::lock_guard lock(m_mutex);
    env::KillProcess(m_services.processes, env::kReportProcessName);
}

// Holding the lock for both steps keeps setReportRunning(false) waiting, so the kill cannot come
// after the flag has been cleared.
void ReportWorker::interrupt() {
    std::lock_guard lock(m_mutex);
    if (m_BOApp)
        ignoringFailure([&] { m_BOApp->interrupt(); });
    // An automation call that interrupt() cannot reach returns once its process has ended.
    if (m_reportRunning)
        ignoringFailure([&] { env::KillProcess(m_services.processes, env::kReportProcessName); });
}

// Unlike interrupt(), this leaves the processes alone even while a report runs.
void ReportWorker::close() {
    std::lock_guard lock(m_mutex);
    if (m_BOApp)
        ignoringFailure([&] { m_BOApp->interrupt(); });
}

void ReportWorker::finish(std::chrono::milliseconds grace) {
    m_watched.finish(grace);
}

bool ReportWorker::startApplication() {
    log::ActivityLog& log = m_context.log;
    const JobSpec& spec = m_plan.spec;
    try {
        setApplication(m_services.factory.create());
        m_BOApp->setAppProperty5(false);
    } catch (const std::exception& error) {
        m_startError = std::string("Could not start the report application: ") + error.what();
        log.AddToLog(m_startError);
        return false;
    }

    // A FreehandSQL logon gets an empty system, whatever spec.cms holds.
    const std::string system = spec.logon == LogonType::Universe ? spec.cms : "";
    std::string refusal;
    if (!logon::BO_Login(*m_BOApp, spec.user, m_services.passwords.logon, wordOf(spec.logon),
                         system, logon::LoginTwin::MainWindow, log, &refusal)) {
        log.AddToLog("Login failed");
        m_startError = "The logon was refused: " + refusal;
        return false;
    }
    // Clears the text of an earlier failed start, since restarts come through here too.
    m_startError.clear();
    log.AddToLog("Login ok");
    return true;
}

bool ReportWorker::restartApplication() {
    m_context.log.AddToLog("Restarting the report application");
    if (m_BOApp)
        ignoringFailure([&] { m_BOApp->interrupt(); });
    // The old processes go before the new start; a kill by name afterwards could hit the new
    // application.
    endApplicationProcesses();
    return startApplication();
}

bool ReportWorker::asksPrompt(const std::string& path, const std::string& prompt) {
    bool asks = false;
    std::shared_ptr<reportapp::ReportDocument> document;
    // A report that fails to open counts as not asking. Closing is a step of its own, so it also
    // happens when reading the variables fails.
    ignoringFailure([&] {
        document = m_BOApp->applicationDocuments()->openDocument(path);
        for (const auto& variable : document->variables()->items())
            asks = asks || (variable->promptFlag() && variable->variableName() == prompt);
    });
    if (document)
        ignoringFailure([&] { document->closeDocument(); });
    return asks;
}

ReportOutcome ReportWorker::runReport(const std::string& name, const std::string& path,
                                      std::size_t turn, const std::optional<PromptPreset>& burst) {
    const auto started = std::chrono::steady_clock::now();
    // Retries of 2 give 3 attempts; a negative number counts as 0 and gives 1.
    const int attempts = 1 + std::max(0, m_plan.spec.retries);
    ReportOutcome outcome;
    outcome.path = path;
    outcome.burstValue = burst ? burst->value : "";
    bool exported = false;
    m_context.turn = turn;
    m_context.burst = burst;
    // This guard and Running below undo their settings on every way out, exceptions included, so
    // the next report does not inherit this burst value.
    struct BurstRun {
        JobContext& context;
        ~BurstRun() { context.burst.reset(); }
    } burstRun{m_context};
    setReportRunning(true);
    struct Running {
        ReportWorker& worker;
        ~Running() { worker.setReportRunning(false); }
    } running{*this};

    // With retries at 1, a plain failure restarts the application after attempt 1 but not after
    // attempt 2. A timeout restarts it after either, so that the next report does not meet a busy
    // application.
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        if (attempt > 1)
            m_context.log.AddToLog("Retrying " + name + ": attempt " + std::to_string(attempt) +
                                   " of " + std::to_string(attempts));
        WatchedExport::Result result;
        // Without a limit the export is called directly. With one, an application that cannot be
        // called from any thread goes through runInPlace(), which is given the ending of its
        // processes as a callback; others, and a null application, go through run().
        if (m_plan.spec.reportTimeout.count() == 0) {
            result.exported = ExportReport(m_context, path, &result.details);
        } else if (m_BOApp && !m_BOApp->callableFromAnyThread()) {
            result = m_watched.runInPlace(m_context, path, m_plan.spec.reportTimeout,
                                          [this] { endApplicationProcesses(); });
        } else {
            result = m_watched.run(m_context, path, m_plan.spec.reportTimeout);
        }
        if (result.timedOut)
            m_context.log.AddToLog(result.details.lastError);
        exported = result.exported;
        // Each attempt overwrites these fields, so the outcome describes the last one made.
        outcome.attempts = attempt;
        outcome.output = result.details.outputPath;
        outcome.error = result.details.lastError;
        if (exported)
            break;
        m_context.log.AddToLog("Error while processing " + path);
        // Tested before the restart, so a stopped job does not start the application again.
        if (m_share.stopping && m_share.stopping->load())
            break;

        // A given-up report leaves the application busy, and a retry wants a fresh one.
        if ((result.timedOut || attempt < attempts) && !restartApplication()) {
            // The attempts left are given up. The outcome keeps the export's error, while the
            // reason the restart failed is in m_startError.
            m_applicationLost = true;
            break;
        }
    }

    outcome.status = exported ? ReportStatus::Exported : ReportStatus::Failed;
    // Covers all attempts and the restarts between them.
    outcome.duration = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    // The stop reason replaces the error of a failed report, which the stop itself may have
    // caused; an exported report is left as it is.
    if (!exported && m_share.stopReason)
        if (const auto reason = m_share.stopReason())
            outcome.error = "Stopped by " + *reason;
    return outcome;
}

} // namespace vantrel::batch
