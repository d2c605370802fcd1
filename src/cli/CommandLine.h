#pragma once

#include "cli/CliOptions.h"

#include <memory>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace vantrel::cli {

// What parsing the command line gave.
struct ParseOutcome {
    enum class Kind { Run, Help, Version, BadUsage };
    Kind kind = Kind::Run;
    CliOptions options; // for Run
    std::string text;   // the help or version text, or what is wrong
};

// vantrel-batch's options, their checks and the usage text.
class CommandLine {
public:
    CommandLine();
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // Parses the arguments that follow the program name; may be called once.
    ParseOutcome parse(const std::vector<std::string>& args);

    // The usage: every option with its meaning.
    std::string usage() const;

private:
    // Takes every setting of the job file that the command line did not give.
    void completeFromJobFile(CliOptions& options) const;

    std::unique_ptr<CLI::App> m_app;
    CliOptions m_options;
    std::vector<std::string> m_prompts;
    std::string m_readerUser;
    std::string m_readerSystem;
    std::string m_readerPasswordFile;
    bool m_readPrompts = false;
    bool m_listCms = false;
};

} // namespace vantrel::cli
