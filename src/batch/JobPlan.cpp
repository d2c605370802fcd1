/*
 * Settles what a job will run and refuses jobs that cannot work. planJob fixes the folders, the
 * reports and the shard's slice, while the check functions throw JobSpecError with a message for
 * the user and change nothing. Planning is lenient about named reports, whereas checkJob is strict
 * about them. Errors of the folder listing and of token expansion are turned into JobSpecError, so
 * callers of the checks handle one type.
 */
#include "batch/JobPlan.h"

#include "batch/Bursting.h"
#include "batch/DateTokens.h"
#include "batch/NameTemplate.h"
#include "batch/Shards.h"
#include "env/FolderPath.h"
#include "env/ReportFolder.h"
#include "log/ShownText.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace vantrel::batch {
namespace {

std::vector<std::string> listFolder(const std::string& folder) {
    try {
        return env::listReportFiles(folder);
    } catch (const std::runtime_error& error) {
        throw JobSpecError(error.what());
    }
}

std::string quotedNames(const std::vector<std::string>& names) {
    std::string text;
    // The separator depends on the place: two names read "A" and "B", three read "A", "B" and "C".
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "\"" : i + 1 == names.size() ? " and \"" : ", \"") + names[i] + "\"";
    return text;
}

// The folder's entry a named report means, as checkJob accepts it; the name as given when
// the folder holds none or several.
std::string entryFor(const std::vector<std::string>& entries, const std::string& name) {
    const std::vector<std::string> matches = env::entriesNamed(entries, name);
    return matches.size() == 1 ? matches.front() : name;
}

} // namespace

std::optional<std::string> emptyShardLine(const JobPlan& plan) {
    // A folder or selection with no reports at all is not the shard's doing, so it gives no line.
    if (!plan.spec.shard || !plan.reports.empty() || plan.selectedCount == 0)
        return std::nullopt;
    return "Shard " + shardText(*plan.spec.shard) + " holds none of the " +
           std::to_string(plan.selectedCount) +
           (plan.selectedCount == 1 ? " selected report" : " selected reports");
}

JobPlan planJob(const JobSpec& spec) {
    JobPlan plan;
    plan.spec = spec;
    plan.spec.source = env::folderOrCurrent(spec.source);
    plan.spec.target = env::absoluteFolder(spec.target);
    if (spec.reports) {
        plan.reports = *spec.reports;
        // A folder that cannot be listed is tolerated here: the names stay as given and each
        // report can fail on its own. A job for the whole folder has no names to fall back on, so
        // the listing below throws.
        try {
            const std::vector<std::string> entries = env::listReportFiles(plan.spec.source);
            for (std::string& name : plan.reports)
                name = entryFor(entries, name);
        } catch (const std::runtime_error&) {
        }
        // Sorted after the names took the folder's spelling, so the order follows the real file
        // names rather than what was typed.
        env::sortReportNames(plan.reports);
    } else {
        plan.reports = listFolder(plan.spec.source);
    }
    // Counted before the slice is taken: with 12 reports and shard 3/4 this stays 12, which
    // emptyShardLine needs for its text.
    plan.selectedCount = plan.reports.size();
    if (spec.shard)
        plan.reports = reportsOfShard(plan.reports, *spec.shard);
    return plan;
}

void checkJob(const JobSpec& spec) {
    const std::string source = env::folderOrCurrent(spec.source);
    // The error code overload does not throw: a path that cannot be examined counts as no folder
    // and is refused below.
    std::error_code error;
    if (!std::filesystem::is_directory(
            std::filesystem::path(std::u8string(source.begin(), source.end())), error))
        throw JobSpecError("The source folder \"" + source + "\" does not exist");
    const std::vector<std::string> names = listFolder(source);
    for (const std::string& wanted : spec.reports.value_or(std::vector<std::string>{})) {
        const std::vector<std::string> matches = env::entriesNamed(names, wanted);
        if (matches.empty())
            throw JobSpecError("\"" + wanted + "\" is no report of the source folder \"" + source +
                               "\"");
        // Several matches mean that no entry has the exact spelling, so choosing one would be a
        // guess.
        if (matches.size() > 1)
            throw JobSpecError("\"" + wanted +
                               "\" is spelled like no report of the source folder \"" + source +
                               "\", and " + quotedNames(matches) +
                               " differ from it only in letter case; name one of them");
    }
    // A scratch table, filled only to learn whether the presets fit and then dropped.
    prompts::Prompts table;
    fillPromptTable(table, spec.presets);
    checkTokens(spec);
    // A file of values is read when the job runs.
    if (!spec.burst.prompt.empty() && spec.burst.valuesFile.empty())
        burstValues(spec.burst);
}

void checkTokens(const JobSpec& spec) {
    // An empty moment is enough, because only the failure to expand matters and the resulting text
    // is thrown away.
    const DateTokens dates{LocalDateTime{}};
    for (const PromptPreset& preset : spec.presets) {
        try {
            dates.expand(preset.value);
        } catch (const TokenError& error) {
            throw JobSpecError("The value " + log::quotedText(preset.value) + " of the prompt " +
                               log::quotedText(preset.name) + " cannot be used: " + error.what());
        }
    }
    try {
        checkNameTemplate(spec.nameTemplate);
    } catch (const TokenError& error) {
        throw JobSpecError("The name template " + log::quotedText(spec.nameTemplate) +
                           " cannot be used: " + error.what());
    }
}

void checkTarget(const JobSpec& spec) {
    const std::string target = env::absoluteFolder(spec.target);
    // The target is UTF-8. Going through u8string says so, since on Windows a plain std::string
    // would be read in the system code page.
    const std::filesystem::path path(std::u8string(target.begin(), target.end()));
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return;
    // Separates a file standing in the folder's place from a path that does not exist, so the
    // message fits the cause.
    if (std::filesystem::exists(path, error))
        throw JobSpecError("The target \"" + target + "\" is not a folder");
    throw JobSpecError("The target folder \"" + target + "\" does not exist");
}

void checkWorkers(const JobSpec& spec, reportapp::Engine engine) {
    // The range comes first, so 0 and 65 are refused on either engine and the second check sees
    // only valid counts.
    if (spec.jobs < 1 || spec.jobs > kMaxJobs)
        throw JobSpecError("The number of workers must be from 1 to " + std::to_string(kMaxJobs) +
                           ", not " + std::to_string(spec.jobs));
    if (spec.jobs > 1 && engine == reportapp::Engine::Com)
        throw JobSpecError("Cannot run " + std::to_string(spec.jobs) +
                           " workers on the desktop report application: it runs once per "
                           "session; run one worker, or use the embedded engine");
}

void fillPromptTable(prompts::Prompts& table, const std::vector<PromptPreset>& presets) {
    for (const PromptPreset& preset : presets)
        if (!table.preset(preset.name, preset.value))
            throw JobSpecError("Too many prompts: at most " +
                               std::to_string(prompts::Prompts::kSize) + " names can be given");
}

} // namespace vantrel::batch
