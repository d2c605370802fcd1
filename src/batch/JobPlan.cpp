#include "batch/JobPlan.h"

#include "env/FolderPath.h"
#include "env/ReportFolder.h"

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

} // namespace

JobPlan planJob(const JobSpec& spec) {
    JobPlan plan{spec, {}};
    plan.spec.source = env::folderOrCurrent(spec.source);
    plan.spec.target = env::absoluteFolder(spec.target);
    if (spec.reports) {
        plan.reports = *spec.reports;
        env::sortReportNames(plan.reports);
    } else {
        plan.reports = listFolder(plan.spec.source);
    }
    return plan;
}

void checkJob(const JobSpec& spec) {
    const std::string source = env::folderOrCurrent(spec.source);
    std::error_code error;
    if (!std::filesystem::is_directory(
            std::filesystem::path(std::u8string(source.begin(), source.end())), error))
        throw JobSpecError("The source folder \"" + source + "\" does not exist");
    const std::vector<std::string> names = listFolder(source);
    for (const std::string& wanted : spec.reports.value_or(std::vector<std::string>{}))
        if (std::find(names.begin(), names.end(), wanted) == names.end())
            throw JobSpecError("\"" + wanted + "\" is no report of the source folder \"" + source +
                               "\"");
    prompts::Prompts table;
    fillPromptTable(table, spec.presets);
}

void checkWorkers(const JobSpec& spec, reportapp::Engine engine) {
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
