#pragma once

#include "reportapp/ResultStoreLimits.h"

#include <optional>
#include <string>
#include <vector>

namespace vantrel::cli {

// What vantrel-batch is asked to do.
enum class CliMode { Job, ReadPrompts, ListCms };

// One --prompt NAME=VALUE.
struct PromptPreset {
    std::string name;
    std::string value;

    bool operator==(const PromptPreset&) const = default;
};

// The command line's options as given; empty texts are options left out.
struct CliOptions {
    CliMode mode = CliMode::Job;
    std::string source;               // empty: the current folder
    std::vector<std::string> reports; // empty: every entry of the folder
    std::string target;               // empty: the current folder
    std::string format = "Excel";
    std::string logon = "Universe";
    std::string user;
    bool passwordStdin = false;
    std::string passwordFile;
    std::string cms;
    std::string affixKind; // empty: no affix
    bool affixAfter = false;
    std::vector<PromptPreset> prompts;
    bool applyPrompts = false;
    std::optional<std::string> readerUser;
    std::optional<std::string> readerSystem;
    std::optional<std::string> readerPasswordFile;
    std::string engine; // empty: the platform default
    std::string profile;
    std::string job;            // the job file the settings above were completed from
    double reportTimeout = 0.0; // seconds; 0: no watchdog
    int retries = 0;
    std::string summaryJson;
    reportapp::ResultStoreLimits resultStore; // the embedded engine's bounds on a refresh
};

} // namespace vantrel::cli
