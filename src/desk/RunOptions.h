#pragma once

#include <chrono>
#include <string>

namespace vantrel::desk {

// What the window adds to each of its jobs: the time limit per report, the retries, the
// output name template and the burst, as typed.
struct RunOptions {
    std::chrono::milliseconds reportTimeout{0}; // zero: no limit
    int retries = 0;
    std::string nameTemplate;
    std::string burstPrompt; // empty: no burst
    std::string burstValues; // "V1,V2,..." or "@FILE"

    bool operator==(const RunOptions&) const = default;
};

} // namespace vantrel::desk
