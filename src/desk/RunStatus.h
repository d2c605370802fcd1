#pragma once

#include "batch/JobResult.h"

#include <string>

namespace vantrel::desk {

// What the status line shows when a job has ended: the summary, then the file names of the
// first failed reports; its tool tip names every failed report with its reason.
struct RunStatus {
    std::string text;
    std::string toolTip;

    // How many failed reports the status line names before it counts the rest.
    static constexpr std::size_t kNamed = 3;

    static RunStatus of(const batch::JobResult& result);
};

} // namespace vantrel::desk
