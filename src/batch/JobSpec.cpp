/*
 * Keeps one preset per name in a list filled only through here, comparing names exactly, so "Year"
 * and "year" stay two presets.
 */
#include "batch/JobSpec.h"

#include <algorithm>

namespace vantrel::batch {

void setPreset(std::vector<PromptPreset>& presets, const std::string& name,
               const std::string& value) {
    const auto found =
        std::find_if(presets.begin(), presets.end(),
                     [&](const PromptPreset& preset) { return preset.name == name; });
    if (found != presets.end())
        found->value = value;
    else
        presets.push_back({name, value});
}

} // namespace vantrel::batch
