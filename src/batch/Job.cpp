#include "batch/Job.h"

#include "batch/ExportReport.h"
#include "batch/GeneralDateText.h"
#include "batch/JobWords.h"
#include "env/KillProcess.h"
#include "env/PathJoin.h"
#include "logon/BO_Login.h"
#include "reportapp/ReportError.h"

namespace vantrel::batch {
namespace {

// Runs a closing step whose failure the job ignores.
template <typename Step> void ignoringFailure(Step&& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

// How long the end of a job waits for exports it gave up on to return.
constexpr std::chrono::seconds kAbandonedGrace{2};

} // namespace

Job::Job(const JobPlan& plan, JobServices& services, prompts::Prompts& table,
         JobObserver& observer)
    : m_plan(plan), m_services(services), m_observer(observer),
      m_context{m_plan.spec, m_BOApp, table, services.clock, services.log} {}

bool Job::startApplication() {
    log::ActivityLog& log = m_context.log;
    const JobSpec& spec = m_plan.spec;
    try {
        m_BOApp = m_services.factory.create();
        m_BOApp->setAppProperty5(false);
    } catch (const std::exception& error) {
        log.AddToLog(std::string("Could not start the report application: ") + error.what());
        return false;
    }

    const std::string system = spec.logon == LogonType::Universe ? spec.cms : "";
    if (!logon::BO_Login(*m_BOApp, spec.user, m_services.passwords.logon, wordOf(spec.logon),
                         system, logon::LoginTwin::MainWindow, log)) {
        log.AddToLog("Login failed");
        return false;
    }
    log.AddToLog("Login ok");
    return true;
}

bool Job::restartApplication() {
    m_context.log.AddToLog("Restarting the report application");
    if (m_BOApp)
        ignoringFailure([&] { m_BOApp->interrupt(); });
    env::KillProcess(m_services.processes, env::kReportProcessName);
    return startApplication();
}

JobOutcome Job::StartBO() {
    log::ActivityLog& log = m_context.log;
    m_failed = 0;
    m_applicationLost = false;

    log.AddToLog("Job started at" + GeneralDateText(m_context.clock.now()));
    m_context.outputs = std::make_shared<WrittenOutputs>();
    if (!startApplication())
        return JobOutcome::CouldNotRun;

    bool loopBroke = false;
    try {
        RunAndCallExport();
    } catch (const std::exception& error) {
        loopBroke = true;
        ignoringFailure([&] {
            log.AddToLog(std::string("Unexpected error while processing reports: ") + error.what());
        });
    }

    ignoringFailure([&] { log.AddToLog("Closing Business Objects"); });
    if (m_BOApp)
        ignoringFailure([&] { m_BOApp->interrupt(); });
    ignoringFailure([&] { env::KillProcess(m_services.processes, env::kReportProcessName); });
    m_watched.finish(kAbandonedGrace);
    ignoringFailure(
        [&] { log.AddToLog("Job finished at" + GeneralDateText(m_context.clock.now())); });

    return (m_failed > 0 || loopBroke) ? JobOutcome::SomeFailed : JobOutcome::AllExported;
}

void Job::RunAndCallExport() {
    const std::vector<std::string>& reports = m_plan.reports;
    m_observer.jobStarted(reports.size());

    bool stopped = false;
    for (const std::string& name : reports) {
        const std::string path = env::joinPath(m_plan.spec.source, name);
        stopped = stopped || m_applicationLost || m_observer.stopRequested();
        if (stopped) {
            ReportOutcome outcome;
            outcome.path = path;
            if (m_applicationLost) {
                outcome.status = ReportStatus::Failed;
                outcome.error = "Not run: the report application could not be restarted";
                ++m_failed;
            }
            m_observer.reportDone(outcome);
            continue;
        }
        m_context.log.AddToLog("Processing: " + name);
        runReport(name, path);
    }
}

bool Job::runReport(const std::string& name, const std::string& path) {
    const auto started = std::chrono::steady_clock::now();
    const int attempts = 1 + std::max(0, m_plan.spec.retries);
    ReportOutcome outcome;
    outcome.path = path;
    bool exported = false;

    for (int attempt = 1; attempt <= attempts; ++attempt) {
        if (attempt > 1)
            m_context.log.AddToLog("Retrying " + name + ": attempt " + std::to_string(attempt) +
                                   " of " + std::to_string(attempts));
        WatchedExport::Result result;
        if (m_plan.spec.reportTimeout.count() == 0) {
            result.exported = ExportReport(m_context, path, &result.details);
        } else if (m_BOApp && !m_BOApp->callableFromAnyThread()) {
            result = m_watched.runInPlace(m_context, path, m_plan.spec.reportTimeout, [this] {
                env::KillProcess(m_services.processes, env::kReportProcessName);
            });
        } else {
            result = m_watched.run(m_context, path, m_plan.spec.reportTimeout);
        }
        if (result.timedOut)
            m_context.log.AddToLog(result.details.lastError);
        exported = result.exported;
        outcome.attempts = attempt;
        outcome.output = result.details.outputPath;
        outcome.error = result.details.lastError;
        if (exported)
            break;
        m_context.log.AddToLog("Error while processing " + path);

        // A given-up report leaves the application busy, and a retry wants a fresh one.
        if ((result.timedOut || attempt < attempts) && !restartApplication()) {
            m_applicationLost = true;
            break;
        }
    }

    outcome.status = exported ? ReportStatus::Exported : ReportStatus::Failed;
    outcome.duration = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    if (!exported)
        ++m_failed;
    m_observer.reportFinished(path, exported);
    m_observer.reportDone(outcome);
    return exported;
}

} // namespace vantrel::batch
