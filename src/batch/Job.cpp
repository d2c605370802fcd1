#include "batch/Job.h"

#include "batch/ExportReport.h"
#include "batch/GeneralDateText.h"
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

} // namespace

Job::Job(JobContext context, reportapp::ReportApplicationFactory& factory,
         env::ProcessTable& processes, JobObserver* observer)
    : m_context(context), m_factory(factory), m_processes(processes),
      m_observer(observer ? observer : &m_noObserver) {}

JobOutcome Job::StartBO() {
    log::ActivityLog& log = m_context.log;
    RunSettings& settings = m_context.settings;
    m_failed = 0;

    log.AddToLog("Job started at" + GeneralDateText(m_context.clock.now()));

    try {
        m_context.BOApp = m_factory.create();
        m_context.BOApp->setAppProperty5(false);
    } catch (const std::exception& error) {
        log.AddToLog(std::string("Could not start the report application: ") + error.what());
        return JobOutcome::CouldNotRun;
    }

    const std::string logonType = settings.logonType();
    const std::string system = logonType == logon::kLogonUniverse ? settings.cmsText() : "";
    if (!logon::BO_Login(*m_context.BOApp, settings.userName(), settings.password(), logonType,
                         system, logon::LoginTwin::MainWindow, log)) {
        log.AddToLog("Login failed");
        return JobOutcome::CouldNotRun;
    }
    log.AddToLog("Login ok");

    bool loopBroke = false;
    try {
        RunAndCallExport();
    } catch (const std::exception& error) {
        loopBroke = true;
        ignoringFailure([&] {
            log.AddToLog(std::string("Unexpected error while processing reports: ") +
                         error.what());
        });
    }

    ignoringFailure([&] { log.AddToLog("Closing Business Objects"); });
    ignoringFailure([&] { env::KillProcess(m_processes, env::kReportProcessName); });
    ignoringFailure(
        [&] { log.AddToLog("Job finished at" + GeneralDateText(m_context.clock.now())); });

    return (m_failed > 0 || loopBroke) ? JobOutcome::SomeFailed : JobOutcome::AllExported;
}

void Job::RunAndCallExport() {
    RunSettings& settings = m_context.settings;
    const std::size_t count = settings.entryCount();

    std::size_t selected = 0;
    for (std::size_t i = 0; i < count; ++i)
        selected += settings.entrySelected(i) ? 1 : 0;
    m_observer->jobStarted(selected);

    for (std::size_t i = 0; i < count; ++i) {
        if (!settings.entrySelected(i))
            continue;
        if (m_observer->stopRequested())
            break;
        const std::string name = settings.entryName(i);
        m_context.log.AddToLog("Processing: " + name);
        const std::string path = env::joinPath(settings.sourceFolder(), name);
        const bool exported = ExportReport(m_context, path);
        if (!exported) {
            m_context.log.AddToLog("Error while processing " + path);
            ++m_failed;
        }
        m_observer->reportFinished(path, exported);
    }
}

} // namespace vantrel::batch
