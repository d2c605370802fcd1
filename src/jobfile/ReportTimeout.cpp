/*
 * Tests a number of seconds against the class's bounds and words the refusal.
 */
#include "jobfile/ReportTimeout.h"

#include <cmath>

namespace vantrel::jobfile {

bool ReportTimeout::admits(double seconds) {
    return std::isfinite(seconds) && seconds >= kMinSeconds && seconds <= kMaxSeconds;
}

std::string ReportTimeout::rangeText() {
    // The lower bound is spelled out here and must change together with kMinSeconds.
    return "must be a number of seconds from 0.001 to " +
           std::to_string(static_cast<long>(kMaxSeconds));
}

} // namespace vantrel::jobfile
