#include "cli/BatchCommand.h"

#include "batch/Job.h"
#include "batch/RunSummary.h"
#include "cli/CliRunSettings.h"
#include "cli/CommandLine.h"
#include "cli/ExitStatus.h"
#include "cli/PasswordReader.h"
#include "cli/StopSignals.h"
#include "cli/StreamMessageSink.h"
#include "cli/TerminalEchoOff.h"
#include "cli/UsageError.h"
#include "env/Cms.h"
#include "log/StreamLog.h"
#include "logon/PromptReaderValues.h"
#include "prompts/PromptWalk.h"
#include "prompts/Prompts.h"

#include <chrono>
#include <cmath>
#include <optional>

namespace vantrel::cli {
namespace {

void presetPrompts(prompts::Prompts& table, const std::vector<PromptPreset>& presets) {
    for (const PromptPreset& preset : presets) {
        if (!table.preset(preset.name, preset.value))
            throw UsageError("Too many prompts: at most " +
                             std::to_string(prompts::Prompts::kSize) + " names can be given");
    }
}

// A signal received during the job decides, whenever it came.
int exitStatus(batch::JobOutcome outcome, const std::optional<StopSignal>& signal) {
    if (signal)
        return kExitSignalBase + signal->number;
    switch (outcome) {
    case batch::JobOutcome::AllExported:
        return kExitOk;
    case batch::JobOutcome::SomeFailed:
    case batch::JobOutcome::Stopped:
        return kExitSomeFailed;
    case batch::JobOutcome::CouldNotRun:
        break;
    }
    return kExitCouldNotRun;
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

    const CliOptions& options = parsed.options;
    try {
        switch (options.mode) {
        case CliMode::Job:
        case CliMode::ReadPrompts:
            return runOnReports(options);
        case CliMode::ListCms:
            return runListCms(options);
        }
    } catch (const UsageError& error) {
        return badUsage(error.what());
    }
    return kExitCouldNotRun;
}

std::string BatchCommand::password(const CliOptions& options) {
    if (options.passwordStdin) {
        if (m_env.hideTypedPassword) {
            TerminalEchoOff hidden(m_env.err);
            return readFirstLine(m_env.in);
        }
        return readFirstLine(m_env.in);
    }
    if (!options.passwordFile.empty())
        return readPasswordFile(options.passwordFile);
    return {};
}

std::unique_ptr<reportapp::ReportApplicationFactory>
BatchCommand::createFactory(const CliOptions& options) {
    try {
        // A warning goes out as one write, so it stays one line among the others.
        reportapp::WarningSink warnings = [&err = m_env.err](const std::string& message) {
            err << "vantrel-batch: warning: " + message + "\n" << std::flush;
        };
        return m_env.makeFactory(
            {options.engine, options.profile, options.resultStore, std::move(warnings)});
    } catch (const std::exception& error) {
        m_env.err << "vantrel-batch: no report application: " << error.what() << std::endl;
        return nullptr;
    }
}

int BatchCommand::runOnReports(const CliOptions& options) {
    batch::RunSettingsValues settings = makeRunSettings(options, password(options));
    logon::PromptReaderValues reader;
    if (options.mode == CliMode::ReadPrompts) {
        reader.user = options.readerUser.value_or("");
        reader.system = options.readerSystem.value_or("");
        if (options.readerPasswordFile)
            reader.password = readPasswordFile(*options.readerPasswordFile);
    }
    prompts::Prompts table;
    presetPrompts(table, options.prompts);
    const auto factory = createFactory(options);
    if (!factory)
        return kExitCouldNotRun;

    log::StreamLog log(m_env.out);
    std::shared_ptr<reportapp::ReportApplication> BOApp;
    if (options.mode == CliMode::ReadPrompts) {
        prompts::PromptWalk walk(*factory, BOApp, reader, settings, settings, table,
                                 m_env.processes, log);
        walk.WalkThruFiles();
        return walk.loginOutcome() == logon::LoginOutcome::NoApplication ? kExitCouldNotRun
                                                                         : kExitOk;
    }
    batch::JobOptions jobOptions;
    jobOptions.reportTimeout =
        std::chrono::milliseconds(std::llround(options.reportTimeout * 1000.0));
    jobOptions.retries = options.retries;
    // An unattended run must not count an export that left no file as done.
    jobOptions.checkOutputs = true;
    batch::RunSummary summary;
    batch::Job job(batch::JobContext{settings, BOApp, table, m_env.clock, log}, *factory,
                   m_env.processes, &summary, jobOptions);

    // Installed before the job starts any thread, and gone only after the summary is written.
    std::optional<StopSignals> stopSignals;
    if (m_env.stopOnSignals)
        stopSignals.emplace([&job](const StopSignal& signal) { job.requestStop(signal.name); });

    const auto started = std::chrono::steady_clock::now();
    const batch::JobOutcome outcome = job.StartBO();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    if (outcome != batch::JobOutcome::CouldNotRun)
        m_env.err << summary.summaryLine(elapsed) << std::endl;
    if (!options.summaryJson.empty()) {
        try {
            summary.writeJson(options.summaryJson, elapsed);
        } catch (const std::exception& error) {
            m_env.err << "vantrel-batch: " << error.what() << std::endl;
        }
    }
    return exitStatus(outcome, stopSignals ? stopSignals->received() : std::nullopt);
}

int BatchCommand::runListCms(const CliOptions& options) {
    const auto factory = createFactory(options);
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
