#pragma once

#include "batch/JobSpec.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace CLI {
class App;
}

namespace vantrel::cli {

// What vantrel-batch is asked to do.
enum class CliMode { Job, ReadPrompts, ListCms };

// What parsing the command line gave.
struct ParseOutcome {
    enum class Kind { Run, Help, Version, BadUsage };
    Kind kind = Kind::Run;
    CliMode mode = CliMode::Job; // for Run
    batch::JobSpec job;          // for Run: the job file's settings with the options over them
    std::string text;            // the help or version text, or what is wrong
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

private:
    using Apply = std::function<void(batch::JobSpec&)>;

    // Registers an option; when it is given, apply puts its value into the job.
    template <typename Value>
    void option(const char* name, Value& given, const char* typeName, const char* meaning,
                Apply apply);
    // The same for a choice, whose words come from its table.
    template <typename Choice>
    void choice(const char* name, Choice& given, const char* meaning, Apply apply);
    void flag(const char* name, bool& given, const char* meaning, Apply apply);
    // The options of nightly runs: the output name template, bursting and shards.
    void addNightlyOptions();

    std::unique_ptr<CLI::App> m_app;
    // What each given option puts into the job, in the order the options were registered.
    std::vector<std::pair<std::string, Apply>> m_apply;

    batch::JobSpec m_given; // the options' values as parsed
    std::vector<std::string> m_reports;
    bool m_passwordStdin = false;
    std::string m_passwordFile;
    bool m_affixAfter = false;
    bool m_applyPrompts = false;
    std::vector<std::string> m_prompts;
    reportapp::Engine m_engine = reportapp::Engine::Local;
    double m_reportTimeout = 0.0;
    std::string m_job;
    std::string m_burst;
    std::string m_shard;
    bool m_readPrompts = false;
    bool m_listCms = false;
};

} // namespace vantrel::cli
