#include "batch/Job.h"

#include "batch/ExportReport.h"
#include "batch/GeneralDateText.h"
#include "batch/JobWords.h"
#include "batch/TokenError.h"
#include "env/KillProcess.h"
#include "env/PathJoin.h"
#include "env/StaleOutputs.h"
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

Job::Job(const JobPlan& plan, JobServices& services, prompts::Prompts& table, JobObserver& observer)
    : m_plan(plan), m_services(services),
      m_observer(observer), m_context{m_plan.spec, m_BOApp, table, services.clock, services.log} {
    m_context.stopping = m_stopping;
    m_context.asked = m_asked;
}

void Job::requestStop(const std::string& reason) {
    std::lock_guard lock(m_stopMutex);
    if (m_stopReason)
        return;
    m_stopReason = reason;
    *m_stopping = true;
    if (m_BOApp)
        ignoringFailure([&] { m_BOApp->interrupt(); });
    // An automation call that interrupt() cannot reach returns once its process has ended.
    if (m_reportRunning)
        ignoringFailure([&] { env::KillProcess(m_services.processes, env::kReportProcessName); });
}

bool Job::stopRequested() {
    return m_stopping->load() || m_observer.stopRequested();
}

std::optional<std::string> Job::stopReason() {
    std::lock_guard lock(m_stopMutex);
    return m_stopReason;
}

void Job::setApplication(std::shared_ptr<reportapp::ReportApplication> application) {
    {
        std::lock_guard lock(m_stopMutex);
        m_BOApp.swap(application);
    }
    // The replaced application is released here, outside the lock.
}

void Job::setReportRunning(bool running) {
    std::lock_guard lock(m_stopMutex);
    m_reportRunning = running;
}

void Job::endApplicationProcesses() {
    std::lock_guard lock(m_stopMutex);
    env::KillProcess(m_services.processes, env::kReportProcessName);
}

bool Job::startApplication() {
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

    const std::string system = spec.logon == LogonType::Universe ? spec.cms : "";
    std::string refusal;
    if (!logon::BO_Login(*m_BOApp, spec.user, m_services.passwords.logon, wordOf(spec.logon),
                         system, logon::LoginTwin::MainWindow, log, &refusal)) {
        log.AddToLog("Login failed");
        m_startError = "The logon was refused: " + refusal;
        return false;
    }
    log.AddToLog("Login ok");
    return true;
}

bool Job::restartApplication() {
    m_context.log.AddToLog("Restarting the report application");
    if (m_BOApp)
        ignoringFailure([&] { m_BOApp->interrupt(); });
    endApplicationProcesses();
    return startApplication();
}

JobOutcome Job::StartBO() {
    log::ActivityLog& log = m_context.log;
    m_failed = 0;
    m_applicationLost = false;
    m_startError.clear();

    m_startedAt = m_context.clock.now();
    m_finishedAt = m_startedAt;
    log.AddToLog("Job started at" + GeneralDateText(m_startedAt));
    m_context.outputs = std::make_shared<WrittenOutputs>();
    if (!resolveDates(m_startedAt) || !startApplication())
        return JobOutcome::CouldNotRun;

    // Temporary files that exports of ended processes left in the target would stay for good.
    ignoringFailure([&] { env::removeStaleOutputs(m_plan.spec.target, m_services.processes); });

    bool loopBroke = false;
    try {
        RunAndCallExport();
    } catch (const std::exception& error) {
        loopBroke = true;
        ignoringFailure([&] {
            log.AddToLog(std::string("Unexpected error while processing reports: ") + error.what());
        });
    }

    const std::optional<std::string> stopped = stopReason();
    if (stopped)
        ignoringFailure([&] { log.AddToLog("Job stopped by " + *stopped); });
    ignoringFailure([&] { log.AddToLog("Closing Business Objects"); });
    if (m_BOApp)
        ignoringFailure([&] { m_BOApp->interrupt(); });
    ignoringFailure([&] { endApplicationProcesses(); });
    m_watched.finish(kAbandonedGrace);
    ignoringFailure([&] {
        m_finishedAt = m_context.clock.now();
        log.AddToLog("Job finished at" + GeneralDateText(m_finishedAt));
    });

    if (stopped)
        return JobOutcome::Stopped;
    return (m_failed > 0 || loopBroke) ? JobOutcome::SomeFailed : JobOutcome::AllExported;
}

bool Job::resolveDates(const LocalDateTime& started) {
    m_context.dates.emplace(started);
    prompts::Prompts& table = m_context.prompts;
    for (std::size_t i = 0; i < table.usedCount(); ++i) {
        const prompts::PromptEntry entry = table.entry(i);
        try {
            table.preset(entry.Name, m_context.dates->expand(entry.Value));
        } catch (const TokenError& error) {
            m_startError =
                "The value of the prompt " + entry.Name + " cannot be used: " + error.what();
            m_context.log.AddToLog(m_startError);
            return false;
        }
    }
    return true;
}

bool Job::asksBurstPrompt(const std::string& path) {
    bool asks = false;
    std::shared_ptr<reportapp::ReportDocument> document;
    ignoringFailure([&] {
        document = m_BOApp->applicationDocuments()->openDocument(path);
        for (const auto& variable : document->variables()->items())
            asks = asks ||
                   (variable->promptFlag() && variable->variableName() == m_plan.spec.burst.prompt);
    });
    if (document)
        ignoringFailure([&] { document->closeDocument(); });
    return asks;
}

std::vector<Job::Run> Job::plannedRuns() {
    std::vector<Run> runs;
    const bool bursting = !m_plan.spec.burst.prompt.empty() && m_BOApp;
    for (const std::string& name : m_plan.reports) {
        const std::string path = env::joinPath(m_plan.spec.source, name);
        if (bursting && !stopRequested() && asksBurstPrompt(path)) {
            for (const std::string& value : m_plan.burstValues)
                runs.push_back({name, path, value});
        } else {
            runs.push_back({name, path, std::nullopt});
        }
    }
    return runs;
}

void Job::RunAndCallExport() {
    const std::vector<Run> runs = plannedRuns();
    m_observer.jobStarted(runs.size());

    bool stopped = false;
    std::size_t index = 0;
    for (const Run& run : runs) {
        ++index;
        const std::string& path = run.path;
        stopped = stopped || m_applicationLost || stopRequested();
        if (stopped) {
            ReportOutcome outcome;
            outcome.path = path;
            outcome.burstValue = run.burstValue.value_or("");
            if (m_applicationLost) {
                outcome.status = ReportStatus::Failed;
                outcome.error = "Not run: the report application could not be restarted";
                ++m_failed;
            }
            m_observer.reportDone(outcome);
            continue;
        }
        const std::string shown =
            run.burstValue ? run.name + " [" + *run.burstValue + "]" : run.name;
        m_observer.reportStarted(index, runs.size(), shown);
        m_context.log.AddToLog("Processing: " + shown);
        m_context.burst.reset();
        if (run.burstValue)
            m_context.burst = PromptPreset{m_plan.spec.burst.prompt, *run.burstValue};
        runReport(shown, path);
        m_context.burst.reset();
    }
}

bool Job::runReport(const std::string& name, const std::string& path) {
    const auto started = std::chrono::steady_clock::now();
    const int attempts = 1 + std::max(0, m_plan.spec.retries);
    ReportOutcome outcome;
    outcome.path = path;
    if (m_context.burst)
        outcome.burstValue = m_context.burst->value;
    bool exported = false;
    setReportRunning(true);
    struct Running {
        Job& job;
        ~Running() { job.setReportRunning(false); }
    } running{*this};

    for (int attempt = 1; attempt <= attempts; ++attempt) {
        if (attempt > 1)
            m_context.log.AddToLog("Retrying " + name + ": attempt " + std::to_string(attempt) +
                                   " of " + std::to_string(attempts));
        WatchedExport::Result result;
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
        outcome.attempts = attempt;
        outcome.output = result.details.outputPath;
        outcome.error = result.details.lastError;
        if (exported)
            break;
        m_context.log.AddToLog("Error while processing " + path);
        if (m_stopping->load())
            break;

        // A given-up report leaves the application busy, and a retry wants a fresh one.
        if ((result.timedOut || attempt < attempts) && !restartApplication()) {
            m_applicationLost = true;
            break;
        }
    }

    outcome.status = exported ? ReportStatus::Exported : ReportStatus::Failed;
    outcome.duration = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    if (!exported) {
        if (const auto reason = stopReason())
            outcome.error = "Stopped by " + *reason;
        ++m_failed;
    }
    m_observer.reportFinished(path, exported);
    m_observer.reportDone(outcome);
    return exported;
}

} // namespace vantrel::batch
