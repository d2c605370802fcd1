#pragma once

#include <chrono>

namespace vantrel::desk {

// What the window adds to each of its jobs: the time limit per report and the retries.
struct RunOptions {
    std::chrono::milliseconds reportTimeout{0}; // zero: no limit
    int retries = 0;

    bool operator==(const RunOptions&) const = default;
};

} // namespace vantrel::desk
