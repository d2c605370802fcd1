#pragma once

#include "batch/JobSpec.h"
#include "batch/JobSpecError.h"
#include "prompts/Prompts.h"

#include <string>
#include <vector>

namespace vantrel::batch {

// What a run settles from its job before it starts: the source folder (the current one
// when none is named), the target as a full path, and the reports in the folder's order.
struct JobPlan {
    JobSpec spec;                     // with the folders settled
    std::vector<std::string> reports; // file names in the source folder, in its order
};

// Lists the source folder; a named report takes the spelling of the one entry it names
// (exactly, else without regard to letter case) and is otherwise taken as it is, so a
// report that vanished since it was chosen fails on its own. Throws JobSpecError when the
// job runs every report and the folder cannot be listed.
JobPlan planJob(const JobSpec& spec);

// Refuses a job that names a source folder that does not exist or cannot be listed, a
// report that is not in it (in any letter case), one that only entries differing in letter
// case match, or more prompt values than the table holds: JobSpecError.
void checkJob(const JobSpec& spec);

// Refuses a job whose target does not exist or is not a folder, before anything runs:
// JobSpecError.
void checkTarget(const JobSpec& spec);

// The most workers a job may run at once.
inline constexpr int kMaxJobs = 64;

// Refuses a number of workers out of range, or more than one on the desktop report
// application (the engine the job runs on), which runs once per session: JobSpecError.
void checkWorkers(const JobSpec& spec, reportapp::Engine engine);

// Fills the prompt table from the presets, without log lines; throws JobSpecError when
// they are more names than it holds.
void fillPromptTable(prompts::Prompts& table, const std::vector<PromptPreset>& presets);

} // namespace vantrel::batch
