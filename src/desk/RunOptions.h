#pragma once

#include <chrono>

namespace vantrel::desk {

// What the window adds to each of its jobs: the time limit per report, the retries and the
// number of workers.
struct RunOptions {
    std::chrono::milliseconds reportTimeout{0}; // zero: no limit
    int retries = 0;
    int jobs = 1; // reports run at once

    bool operator==(const RunOptions&) const = default;
};

} // namespace vantrel::desk
