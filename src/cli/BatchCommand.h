#pragma once

#include "batch/JobResult.h"
#include "batch/JobServices.h"
#include "batch/JobSpec.h"
#include "cli/CliEnvironment.h"
#include "cli/CommandLine.h"

#include <optional>
#include <string>
#include <vector>

namespace vantrel::cli {

// vantrel-batch from its arguments to its exit status: parses them, then runs the job, the
// prompt reading walk or the CMS listing.
class BatchCommand {
public:
    explicit BatchCommand(CliEnvironment& environment) : m_env(environment) {}

    // The arguments that follow the program name; returns the exit status.
    int run(const std::vector<std::string>& args);

private:
    // The job, or the prompt reading walk: both run on the selected reports.
    int runOnReports(CliMode mode, const batch::JobSpec& job);
    int runListCms(const batch::JobSpec& job);
    // A shard whose slice of a folder that has reports is empty: says so in one line and
    // gives the exit status, with no logon; none when the job has reports to run.
    std::optional<int> emptyShard(const batch::JobSpec& job);
    // The summary line, or why the job could not run, then each failed report with its
    // reason and each warning, on standard error.
    void tellResult(const batch::JobResult& result);
    // The chosen engine's factory, or null after telling the user why there is none.
    std::unique_ptr<reportapp::ReportApplicationFactory>
    createFactory(const batch::JobSpec& job, reportapp::RowsWrittenSink rowsWritten = {});
    // The passwords the job says where to find; the reader's only for a prompt reading.
    batch::Passwords passwords(CliMode mode, const batch::JobSpec& job);
    // Refuses mail settings that cannot send as bad usage, before the job; gives the SMTP
    // password, read from its file.
    std::string checkMail(const batch::MailSettings& mail);
    // Writes the JSON summary, with the status the run exits with, when the job names a file;
    // false, said on standard error, when it cannot.
    bool writeSummary(const std::string& file, const batch::JobResult& result, int exitStatus);
    // Mails the run's summary when asked to; gives why it failed, after telling the user.
    std::optional<std::string> mailSummary(const batch::MailSettings& mail,
                                           const std::string& password,
                                           const batch::JobResult& result);

    CliEnvironment& m_env;
};

} // namespace vantrel::cli
