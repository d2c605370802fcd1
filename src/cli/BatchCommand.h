#pragma once

#include "cli/CliEnvironment.h"
#include "cli/CliOptions.h"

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
    int runOnReports(const CliOptions& options);
    int runListCms(const CliOptions& options);
    // The chosen engine's factory, or null after telling the user why there is none.
    std::unique_ptr<reportapp::ReportApplicationFactory> createFactory(const CliOptions& options);
    std::string password(const CliOptions& options);

    CliEnvironment& m_env;
};

} // namespace vantrel::cli
