#pragma once

#include "logon/LogonType.h"
#include "reportapp/Engines.h"
#include "reportapp/ResultStoreLimits.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::batch {

// The choices of a job. Each has one table of the words users see and type (JobWords.h).
enum class OutputFormat { Excel, PDF, RTF, TXT };
using logon::LogonType;
enum class AffixKind { None, Date, DateTime }; // None: the output names get no affix
enum class AffixPlace { Before, After };

// Where the logon password comes from. The value never holds the password itself: the front
// end reads it when the job starts and hands it to the runner with the services.
enum class PasswordSource {
    None,  // nothing to read: the command line logs on with an empty password, the window
           // with the one typed into it
    Stdin, // the first line of standard input
    File,  // the first line of JobSpec::passwordFile
};

// One preset prompt value; a later preset of the same name replaces an earlier one.
struct PromptPreset {
    std::string name;
    std::string value;

    bool operator==(const PromptPreset&) const = default;
};

// The prompt reading's own logon; each field left empty takes the job's user, password or CMS.
struct PromptReaderLogon {
    std::string user;
    std::string system;
    std::string passwordFile; // read when the reading starts; empty: the job's password

    bool operator==(const PromptReaderLogon&) const = default;
};

// Runs each selected report that asks the prompt once per value, with the prompt set to it.
struct Burst {
    std::string prompt;              // empty: no bursting
    std::vector<std::string> values; // as given
    std::string valuesFile;          // or from this UTF-8 file, one a line, read when the job runs

    bool operator==(const Burst&) const = default;
};

// The K-th of N slices of the selected reports, by a hash of each file name.
struct Shard {
    int index = 1; // 1 to count
    int count = 1;

    bool operator==(const Shard&) const = default;
};

// One job as every front end states it: the command line from its options and a job file,
// the window from its controls when Start is pressed. The runner reads nothing else.
struct JobSpec {
    std::string source; // folder of the reports; empty: the current folder
    // The reports to run, by file name; none: every report of the source folder. Named
    // reports still run in the folder's order, each once.
    std::optional<std::vector<std::string>> reports;
    std::string target; // folder the outputs go to; empty: the current folder
    OutputFormat format = OutputFormat::Excel;

    LogonType logon = LogonType::Universe;
    std::string user;
    std::string cms; // the system a Universe logon goes to
    PasswordSource passwordSource = PasswordSource::None;
    std::string passwordFile; // for PasswordSource::File

    PromptReaderLogon reader;

    AffixKind affix = AffixKind::None;
    AffixPlace affixPlace = AffixPlace::Before;

    bool applyPrompts = false;
    std::vector<PromptPreset> presets; // in the order given

    std::optional<reportapp::Engine> engine;  // none: the platform's default
    std::string profile;                      // the embedded engine's profile; empty: home
    reportapp::ResultStoreLimits resultStore; // the embedded engine's bounds on one refresh

    std::chrono::milliseconds reportTimeout{0}; // per report; zero: no limit
    int retries = 0;                            // further attempts of a failed report
    // Fail an export that raised no error but left no file or an empty one.
    bool checkOutputs = true;
    std::string summaryFile; // where the JSON summary goes; empty: none is written

    // The outputs' base name from {name}, {file}, {prompt:NAME} and the date tokens; empty:
    // the document's name.
    std::string nameTemplate;
    Burst burst;
    std::optional<Shard> shard; // none: every selected report

    bool operator==(const JobSpec&) const = default;
};

// Gives the prompt this value: a preset of the same name takes it in its place, else the
// preset goes at the end.
void setPreset(std::vector<PromptPreset>& presets, const std::string& name,
               const std::string& value);

} // namespace vantrel::batch
