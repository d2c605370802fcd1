/*
 * Carries a command line through to an exit status. run() parses the arguments, sends the job and
 * the prompt reading to runOnReports() and the CMS listing to runListCms(), and turns usage errors
 * thrown further down into the usage status. runOnReports() checks the settings before it asks for
 * the logon password, creates the factory, and then runs the job, tells its result, mails it and
 * writes the JSON summary, in that order. Lists and log lines go to standard output, messages for
 * a person to standard error.
 */
#include "cli/BatchCommand.h"

#include "batch/JobPlan.h"
#include "batch/PromptReading.h"
#include "batch/RunJob.h"
#include "cli/ExitStatus.h"
#include "cli/PasswordReader.h"
#include "cli/ProgressLine.h"
#include "cli/StopSignals.h"
#include "cli/StreamMessageSink.h"
#include "cli/TerminalEchoOff.h"
#include "cli/UsageError.h"
#include "env/Cms.h"
#include "log/ShownText.h"
#include "log/StreamLog.h"
#include "mail/SmtpSender.h"
#include "mail/SummaryMail.h"
#include "prompts/Prompts.h"

#include <optional>

namespace vantrel::cli {
namespace {

// A signal received during the job decides, whenever it came.
int exitStatus(const batch::JobResult& result, bool summaryDelivered,
               const std::optional<StopSignal>& signal) {
    // With the 128 + N of the help text, signal 15 gives 143 even when every report was exported.
    return signal ? kExitSignalBase + signal->number : result.exitStatus(summaryDelivered);
}

} // namespace

int BatchCommand::run(const std::vector<std::string>& args) {
    CommandLine commandLine;
    const ParseOutcome parsed = commandLine.parse(args);
    auto badUsage = [&](const std::string& message) {
        m_env.err << "vantrel-batch: " << message << "\nRun with --help for more information."
                  << std::endl;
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

    // The checks sit several calls below, such as the empty input in passwords() or the settings
    // in checkMail(). They throw, and this is the one place that turns their errors into the usage
    // message and status.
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
    // Reached only if the mode is none of the values above, since each case returns.
    return kExitCouldNotRun;
}

batch::Passwords BatchCommand::passwords(CliMode mode, const batch::JobSpec& job) {
    batch::Passwords passwords;
    switch (job.passwordSource) {
    case batch::PasswordSource::None:
        break;
    case batch::PasswordSource::Stdin: {
        // Made before the peek below, because peek() already waits for the typing. It lives to the
        // end of this block, so the echo stays off until the line has been read.
        std::optional<TerminalEchoOff> hidden;
        if (m_env.hideTypedPassword)
            hidden.emplace(m_env.err);
        // An input that ends at once is a scheduler that forgot the password, not an empty one.
        if (m_env.in.peek() == std::istream::traits_type::eof())
            throw UsageError("--password-stdin: standard input is empty; give the password on "
                             "its first line");
        passwords.logon = readFirstLine(m_env.in);
        break;
    }
    case batch::PasswordSource::File:
        passwords.logon = readPasswordFile(job.passwordFile);
        break;
    }
    // Read in addition to the job's own password, which is loaded above in either mode.
    if (mode == CliMode::ReadPrompts && !job.reader.passwordFile.empty())
        passwords.reader = readPasswordFile(job.reader.passwordFile);
    return passwords;
}

std::unique_ptr<reportapp::ReportApplicationFactory>
BatchCommand::createFactory(const batch::JobSpec& job, reportapp::RowsWrittenSink rowsWritten) {
    try {
        // A warning goes out as one write, so it stays one line among the others.
        reportapp::WarningSink warnings = [&err = m_env.err](const std::string& message) {
            err << "vantrel-batch: warning: " + message + "\n" << std::flush;
        };
        // job.engine is handed on as it is, possibly unset, which leaves the default to
        // makeFactory. The worker check in runOnReports() uses platformEngine for the same case.
        return m_env.makeFactory({job.engine, job.profile, job.resultStore, std::move(warnings),
                                  std::move(rowsWritten)});
    } catch (const std::exception& error) {
        m_env.err << "vantrel-batch: no report application: " << error.what() << std::endl;
        return nullptr;
    }
}

int BatchCommand::runOnReports(CliMode mode, const batch::JobSpec& job) {
    // The prompt reading needs only this first check: it returns before anything is exported or
    // mailed, so target, workers and mail settings are looked at for a job alone.
    batch::checkJob(job);
    std::string mailPassword;
    if (mode == CliMode::Job) {
        batch::checkTarget(job);
        batch::checkWorkers(job, job.engine.value_or(m_env.platformEngine));
        // The mail password is read now and kept until the mail goes out after the job.
        mailPassword = checkMail(job.mail);
    }
    // The CMS the logon will use. A prompt reading prefers the reader's own, so --read-prompts
    // with --reader-system passes the check below without --cms.
    const std::string& system =
        mode == CliMode::ReadPrompts && !job.reader.system.empty() ? job.reader.system : job.cms;
    if (job.logon == batch::LogonType::Universe && system.empty())
        throw UsageError(
            "a Universe logon needs --cms NAME; use --logon FreehandSQL for a standalone run");
    // Asked before passwords(), so an empty slice ends without waiting for a password on standard
    // input. It also returns before any mail is sent.
    if (mode == CliMode::Job)
        if (const auto empty = emptyShard(job))
            return *empty;
    const batch::Passwords secrets = passwords(mode, job);
    log::StreamLog streamLog(m_env.out);
    // Only a person at a terminal wants it; logs and schedulers see the log alone. Shared
    // with the engine, whose export given up on may tell its rows after the job has ended.
    std::shared_ptr<ProgressLine> progress;
    reportapp::RowsWrittenSink rowsWritten;
    if (mode == CliMode::Job && m_env.errIsTerminal) {
        progress = std::make_shared<ProgressLine>(m_env.err, streamLog, m_env.errColumns);
        rowsWritten = [progress](std::uint64_t rows) { progress->rowsWritten(rows); };
    }
    const auto factory = createFactory(job, std::move(rowsWritten));
    if (!factory)
        return kExitCouldNotRun;

    // With a progress line, that one object is both the log and the observer; without one,
    // streamLog and a plain observer take the two roles. The casts give both arms of each
    // conditional a common type.
    log::ActivityLog& log = progress ? static_cast<log::ActivityLog&>(*progress) : streamLog;
    batch::JobServices services{*factory, m_env.processes, m_env.clock, log, secrets};
    batch::JobObserver plainObserver;
    batch::JobObserver& observer =
        progress ? static_cast<batch::JobObserver&>(*progress) : plainObserver;
    // The walk ends here, before the stopper and the signal handling are set up. Its status
    // depends on the logon alone, not on how single reports fared.
    if (mode == CliMode::ReadPrompts) {
        prompts::Prompts table;
        batch::fillPromptTable(table, job.presets);
        const batch::PromptReading reading = batch::readPrompts(job, services, table, observer);
        return reading.login == logon::LoginOutcome::LoggedOn ? kExitOk : kExitCouldNotRun;
    }

    // Installed before the job starts any thread, and gone only after the summary is written.
    batch::JobStopper stopper;
    services.stopper = &stopper;
    // Declared after stopper and so destroyed before it, because the callback holds a reference to
    // stopper.
    std::optional<StopSignals> stopSignals;
    if (m_env.stopOnSignals)
        stopSignals.emplace(
            [&stopper](const StopSignal& signal) { stopper.requestStop(signal.name); });

    batch::JobResult result = batch::runJob(job, services, observer);
    // The messages that follow go to the same stream as the progress line, so that line has to be
    // gone first.
    if (progress)
        progress->clear();
    tellResult(result);
    // The mail goes first, so that the JSON summary tells the status the run ends with.
    const std::optional<std::string> undelivered = mailSummary(job.mail, mailPassword, result);
    // Added after tellResult() on purpose: mailSummary() has already told the user, so the warning
    // is now only for the JSON summary.
    if (undelivered)
        result.warnings.push_back(*undelivered);
    // Read once, after the mail, so a signal that arrives during the mailing still counts and the
    // JSON file and the exit status work from the same answer.
    const std::optional<StopSignal> signal = stopSignals ? stopSignals->received() : std::nullopt;
    const int status = exitStatus(result, !undelivered, signal);
    // The file cannot tell of its own failed write, so only the returned status changes, and a
    // signal still takes precedence.
    if (!writeSummary(job.summaryFile, result, status))
        return exitStatus(result, false, signal);
    return status;
}

void BatchCommand::tellResult(const batch::JobResult& result) {
    if (result.outcome == batch::JobOutcome::CouldNotRun) {
        if (!result.error.empty())
            m_env.err << "vantrel-batch: " << result.error << '\n';
    } else {
        m_env.err << result.summaryLine() << '\n';
    }
    for (const batch::ReportOutcome& report : result.reports)
        if (report.status == batch::ReportStatus::Failed)
            m_env.err << "Failed: " << log::shownText(report.path) << ": "
                      << log::shownText(report.error) << '\n';
    for (const std::string& warning : result.warnings)
        m_env.err << "vantrel-batch: warning: " << warning << '\n';
    m_env.err << std::flush;
}

std::string BatchCommand::checkMail(const batch::MailSettings& mail) {
    // A recipient is what turns mailing on. Any other mail option without one is refused rather
    // than ignored, and mailSummary() later uses the same test to decide whether to send.
    const bool asked = !mail.to.empty();
    const bool set = !mail.from.empty() || !mail.server.empty() || !mail.user.empty() ||
                     !mail.passwordFile.empty() || !mail.caFile.empty() || mail.attach;
    if (!asked) {
        if (set)
            throw UsageError("the mail options need at least one --mail-to");
        return {};
    }
    try {
        // MailError is not among the types run() catches, so it is rethrown as UsageError to end
        // as bad usage.
        mail::SmtpSender::check(mail);
    } catch (const mail::MailError& error) {
        throw UsageError(error.what());
    }
    return mail.passwordFile.empty() ? std::string() : readPasswordFile(mail.passwordFile);
}

bool BatchCommand::writeSummary(const std::string& file, const batch::JobResult& result,
                                int exitStatus) {
    // No file asked for counts as delivered, so it does not affect the exit status.
    if (file.empty())
        return true;
    try {
        batch::writeSummaryJson(file, result, exitStatus);
        return true;
    } catch (const std::exception& error) {
        m_env.err << "vantrel-batch: " << error.what() << std::endl;
        return false;
    }
}

std::optional<std::string> BatchCommand::mailSummary(const batch::MailSettings& mail,
                                                     const std::string& password,
                                                     const batch::JobResult& result) {
    // None stands for both "not asked for" and "sent"; the caller treats either as delivered.
    if (mail.to.empty())
        return std::nullopt;
    try {
        mail::SmtpSender::send(mail, password, mail::composeSummaryMail(result, mail));
        return std::nullopt;
    } catch (const std::exception& error) {
        m_env.err << "vantrel-batch: the run's summary could not be delivered: " << error.what()
                  << std::endl;
        return std::string("The run's summary could not be delivered: ") + error.what();
    }
}

std::optional<int> BatchCommand::emptyShard(const batch::JobSpec& job) {
    if (!job.shard)
        return std::nullopt;
    const std::optional<std::string> line = batch::emptyShardLine(batch::planJob(job));
    if (!line)
        return std::nullopt;
    m_env.out << *line << std::endl;
    batch::JobResult result;
    result.outcome = batch::JobOutcome::AllExported;
    // Both times are the same moment, so this run has no duration.
    result.started = m_env.clock.now();
    result.finished = result.started;
    // The inner exitStatus() is the status put into the file. The outer one takes the success of
    // that write, so a failed write shows in the returned status.
    return result.exitStatus(writeSummary(job.summaryFile, result, result.exitStatus()));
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
    // BOApp starts null and is set by ReadCMS(), so it tells whether an application was obtained.
    // An empty list with an application still exits as success.
    return BOApp ? kExitOk : kExitCouldNotRun;
}

} // namespace vantrel::cli
