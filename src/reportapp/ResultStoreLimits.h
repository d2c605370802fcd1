#pragma once

#include <cstdint>

namespace vantrel::reportapp {

// The bounds on the rows the embedded engine keeps for one refresh; a refresh that meets
// either fails, so an endless query cannot fill the disk.
struct ResultStoreLimits {
    static constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

    std::uint64_t maxResultSize = 16 * kGiB; // bytes of stored rows
    std::uint64_t minTempFree = 1 * kGiB;    // bytes left free in the temporary folder

    bool operator==(const ResultStoreLimits&) const = default;
};

} // namespace vantrel::reportapp
