#pragma once

#include "batch/JobSpec.h"
#include "batch/JobSpecError.h"
#include "prompts/Prompts.h"

#include <optional>
#include <string>
#include <vector>

namespace vantrel::batch {

// What a run settles from its job before it starts: the source folder (the current one
// when none is named), the target as a full path, and the reports in the folder's order.
struct JobPlan {
    JobSpec spec;                         // with the folders settled
    std::vector<std::string> reports;     // file names in the source folder, in its order
    std::size_t selectedCount = 0;        // the reports selected before the shard took its slice
    std::vector<std::string> burstValues; // the burst's, read from its file when it names one
};

// Lists the source folder; a named report takes the spelling of the one entry it names
// (exactly, else without regard to letter case) and is otherwise taken as it is, so a
// report that vanished since it was chosen fails on its own. A shard keeps its slice of
// them. Throws JobSpecError when the job runs every report and the folder cannot be listed.
JobPlan planJob(const JobSpec& spec);

// "Shard 3/4 holds none of the 12 selected reports" when the plan's shard took none of the
// selected reports, which the front ends say in place of running the job; none otherwise.
std::optional<std::string> emptyShardLine(const JobPlan& plan);

// Refuses a job that names a source folder that does not exist or cannot be listed, a
// report that is not in it (in any letter case), one that only entries differing in letter
// case match, more prompt values than the table holds, a token that is unknown, or burst
// values given that cannot be used: JobSpecError.
void checkJob(const JobSpec& spec);

// Refuses a job whose target does not exist or is not a folder, before anything runs:
// JobSpecError.
void checkTarget(const JobSpec& spec);

// Refuses prompt values and a name template whose tokens cannot be expanded: JobSpecError
// naming the prompt or the template and the token.
void checkTokens(const JobSpec& spec);

// The most workers a job may run at once.
inline constexpr int kMaxJobs = 64;

// Refuses a number of workers out of range, or more than one on the desktop report
// application (the engine the job runs on), which runs once per session: JobSpecError.
void checkWorkers(const JobSpec& spec, reportapp::Engine engine);

// Fills the prompt table from the presets, without log lines; throws JobSpecError when
// they are more names than it holds.
void fillPromptTable(prompts::Prompts& table, const std::vector<PromptPreset>& presets);

} // namespace vantrel::batch
