/*
 * Answers the RunSettings interface from plain public fields. Each override returns the present
 * value of its field, so a change made between two calls shows in the second. Nothing is validated
 * here, and a fresh object starts with the "Universe" logon, the "Excel" format, no entries and
 * every flag off.
 */
#pragma once

#include "batch/RunSettings.h"

#include <string>
#include <vector>

namespace vantrel::batch {

// One entry of the source file list.
struct SourceEntry {
    std::string name;
    bool selected = false;
};

// RunSettings over plain values: the command line's options, a snapshot of the window,
// and tests.
struct RunSettingsValues : RunSettings {
    std::string user;
    std::string pass;
    std::string logon = "Universe";
    std::string cms;
    std::string source;
    std::vector<SourceEntry> entries;
    std::string target;
    std::string format = "Excel";
    bool prompts = false;
    bool affix = false;
    std::string kind;
    bool after = false;

    std::string userName() override { return user; }
    std::string password() override { return pass; }
    std::string logonType() override { return logon; }
    std::string cmsText() override { return cms; }
    std::string sourceFolder() override { return source; }
    std::size_t entryCount() override { return entries.size(); }
    // An index must be below entryCount. With two entries, index 2 makes at() throw
    // std::out_of_range, and entrySelected does the same.
    std::string entryName(std::size_t index) override { return entries.at(index).name; }
    bool entrySelected(std::size_t index) override { return entries.at(index).selected; }
    std::string targetFolder() override { return target; }
    std::string outputFormat() override { return format; }
    bool applyPrompts() override { return prompts; }
    bool affixOn() override { return affix; }
    std::string affixKind() override { return kind; }
    bool affixAfter() override { return after; }
};

} // namespace vantrel::batch
