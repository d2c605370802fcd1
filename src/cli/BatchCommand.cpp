#include "cli/BatchCommand.h"

#include "batch/JobPlan.h"
#include "batch/PromptReading.h"
#include "batch/RunJob.h"
#include "batch/Shards.h"
#include "cli/ExitStatus.h"
#include "cli/PasswordReader.h"
#include "cli/StopSignals.h"
#include "cli/StreamMessageSink.h"
#include "cli/TerminalEchoOff.h"
#include "cli/UsageError.h"
#include "env/Cms.h"
#include "log/StreamLog.h"
#include "prompts/Prompts.h"

#include <optional>

namespace vantrel::cli {
namespace {

// A signal received during the job decides, whenever it came.
int exitStatus(const batch::JobResult& result, const std::optional<StopSignal>& signal) {
    return signal ? kExitSignalBase + signal->number : result.exitStatus();
}

} // namespace

int BatchCommand::run(const std::vector<std::string>& args) {
    CommandLine commandLine;
    const ParseOutcome parsed = commandLine.parse(args);
    auto badUsage = [&](const std::string& message) {
        m_env.err << "vantrel-batch: " << message << "\n\n" << commandLine.usage() << std::flush;
        return kExitUsage;
    };
    switch (parsed.kind) {
    case ParseOutcome::Kind::Help:
    case ParseOutcome::Kind::Version:
        m_env.out << parsed.text << std::flush;
        return kExitOk;
    case ParseOutcome::Kind::BadUsage:
        return badUsage(parsed.text);
    case ParseOutcome::Kind::Run:
        break;
    }

    try {
        switch (parsed.mode) {
        case CliMode::Job:
        case CliMode::ReadPrompts:
            return runOnReports(parsed.mode, parsed.job);
        case CliMode::ListCms:
            return runListCms(parsed.job);
        }
    } catch (const UsageError& error) {
        return badUsage(error.what());
    } catch (const batch::JobSpecError& error) {
        return badUsage(error.what());
    }
    return kExitCouldNotRun;
}

batch::Passwords BatchCommand::passwords(CliMode mode, const batch::JobSpec& job) {
    batch::Passwords passwords;
    switch (job.passwordSource) {
    case batch::PasswordSource::None:
        break;
    case batch::PasswordSource::Stdin:
        if (m_env.hideTypedPassword) {
            TerminalEchoOff hidden(m_env.err);
            passwords.logon = readFirstLine(m_env.in);
        } else {
            passwords.logon = readFirstLine(m_env.in);
        }
        break;
    case batch::PasswordSource::File:
        passwords.logon = readPasswordFile(job.passwordFile);
        break;
    }
    if (mode == CliMode::ReadPrompts && !job.reader.passwordFile.empty())
        passwords.reader = readPasswordFile(job.reader.passwordFile);
    return passwords;
}

std::unique_ptr<reportapp::ReportApplicationFactory>
BatchCommand::createFactory(const batch::JobSpec& job) {
    try {
        // A warning goes out as one write, so it stays one line among the others.
        reportapp::WarningSink warnings = [&err = m_env.err](const std::string& message) {
            err << "vantrel-batch: warning: " + message + "\n" << std::flush;
        };
        return m_env.makeFactory({job.engine, job.profile, job.resultStore, std::move(warnings)});
    } catch (const std::exception& error) {
        m_env.err << "vantrel-batch: no report application: " << error.what() << std::endl;
        return nullptr;
    }
}

int BatchCommand::runOnReports(CliMode mode, const batch::JobSpec& job) {
    batch::checkJob(job);
    const batch::Passwords secrets = passwords(mode, job);
    const auto factory = createFactory(job);
    if (!factory)
        return kExitCouldNotRun;

    log::StreamLog log(m_env.out);
    batch::JobServices services{*factory, m_env.processes, m_env.clock, log, secrets};
    batch::JobObserver observer;
    if (mode == CliMode::ReadPrompts) {
        prompts::Prompts table;
        batch::fillPromptTable(table, job.presets);
        const batch::PromptReading reading = batch::readPrompts(job, services, table, observer);
        return reading.login == logon::LoginOutcome::NoApplication ? kExitCouldNotRun : kExitOk;
    }

    if (const auto empty = emptyShard(job))
        return *empty;

    // Installed before the job starts any thread, and gone only after the summary is written.
    batch::JobStopper stopper;
    services.stopper = &stopper;
    std::optional<StopSignals> stopSignals;
    if (m_env.stopOnSignals)
        stopSignals.emplace(
            [&stopper](const StopSignal& signal) { stopper.requestStop(signal.name); });

    const batch::JobResult result = batch::runJob(job, services, observer);
    if (result.outcome != batch::JobOutcome::CouldNotRun)
        m_env.err << result.summaryLine() << std::endl;
    if (!job.summaryFile.empty()) {
        try {
            batch::writeSummaryJson(job.summaryFile, result);
        } catch (const std::exception& error) {
            m_env.err << "vantrel-batch: " << error.what() << std::endl;
        }
    }
    return exitStatus(result, stopSignals ? stopSignals->received() : std::nullopt);
}

std::optional<int> BatchCommand::emptyShard(const batch::JobSpec& job) {
    if (!job.shard)
        return std::nullopt;
    const batch::JobPlan plan = batch::planJob(job);
    if (!plan.reports.empty() || plan.selectedCount == 0)
        return std::nullopt;
    m_env.out << "Shard " << batch::shardText(*job.shard) << " holds none of the "
              << plan.selectedCount
              << (plan.selectedCount == 1 ? " selected report" : " selected reports") << std::endl;
    if (!job.summaryFile.empty()) {
        try {
            batch::writeSummaryJson(job.summaryFile,
                                    batch::JobResult{batch::JobOutcome::AllExported, {}, {}});
        } catch (const std::exception& error) {
            m_env.err << "vantrel-batch: " << error.what() << std::endl;
        }
    }
    return kExitOk;
}

int BatchCommand::runListCms(const batch::JobSpec& job) {
    const auto factory = createFactory(job);
    if (!factory)
        return kExitCouldNotRun;
    StreamMessageSink messages(m_env.err);
    std::shared_ptr<reportapp::ReportApplication> BOApp;
    const std::vector<std::string> entries =
        env::ReadCMS(*factory, BOApp, m_env.connections, messages);
    for (const std::string& entry : entries)
        m_env.out << entry << '\n';
    m_env.out << std::flush;
    return BOApp ? kExitOk : kExitCouldNotRun;
}

} // namespace vantrel::cli
