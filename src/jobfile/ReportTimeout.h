#pragma once

#include <string>

namespace vantrel::jobfile {

// The time limit per report that a job's settings may give, in seconds: under a millisecond
// the watchdog would be off, and past a week it is a mistake that no millisecond count
// should overflow on.
class ReportTimeout {
public:
    static constexpr double kMinSeconds = 0.001;
    static constexpr double kMaxSeconds = 7 * 24 * 3600.0;

    // False for NaN, the infinities and every number outside the range.
    static bool admits(double seconds);
    // What a refused value is told: "must be a number of seconds from 0.001 to 604800".
    static std::string rangeText();
};

} // namespace vantrel::jobfile
