/*
 * Converts between seconds, as a double or as text, and whole milliseconds.
 */
#include "batch/Seconds.h"

#include <cmath>
#include <cstdio>

namespace vantrel::batch {

std::chrono::milliseconds millisecondsOf(double seconds) {
    // Rounds instead of cutting off, so 1.2346 s becomes 1235 ms.
    return std::chrono::milliseconds(std::llround(seconds * 1000.0));
}

double secondsOf(std::chrono::milliseconds time) {
    return static_cast<double>(time.count()) / 1000.0;
}

std::string secondsText(std::chrono::milliseconds time) {
    char text[32];
    // 300,000 ms gives "300", while 1,999 ms is not whole and rounds to "2.0".
    if (time.count() % 1000 == 0)
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(time.count() / 1000));
    else
        std::snprintf(text, sizeof text, "%.1f", secondsOf(time));
    return text;
}

} // namespace vantrel::batch
