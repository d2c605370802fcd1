#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantrel::jobfile {

// Every setting a job file may hold, each named as vantrel-batch's long option without
// the dashes; a setting the file leaves out is empty. A password is never one of them.
struct JobSettings {
    std::optional<std::string> source;
    std::optional<std::vector<std::string>> report;
    std::optional<std::string> target;
    std::optional<std::string> format;
    std::optional<std::string> logon;
    std::optional<std::string> user;
    std::optional<std::string> cms;
    std::optional<std::string> affix;
    std::optional<bool> affixAfter;
    std::optional<bool> applyPrompts;
    std::vector<std::pair<std::string, std::string>> prompt; // the [prompt] table, in file order
    std::optional<std::string> passwordFile;
    std::optional<bool> passwordStdin;
    std::optional<std::string> readerUser;
    std::optional<std::string> readerSystem;
    std::optional<std::string> readerPasswordFile;
    std::optional<std::string> engine;
    std::optional<std::string> profile;
    std::optional<double> reportTimeout; // seconds
    std::optional<int> retries;
    std::optional<std::string> summaryJson;
    std::optional<std::uint64_t> maxResultSize; // bytes
    std::optional<std::uint64_t> minTempFree;   // bytes

    bool operator==(const JobSettings&) const = default;
};

} // namespace vantrel::jobfile
