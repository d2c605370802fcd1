#pragma once

#include <chrono>
#include <string>

namespace vantrel::batch {

// A time in seconds as users give it (a job file, --report-timeout, the window's run
// options), to the nearest millisecond.
std::chrono::milliseconds millisecondsOf(double seconds);

// The time in seconds, for job files and the window.
double secondsOf(std::chrono::milliseconds time);

// "300" for whole seconds, else tenths: "1.5"; for messages.
std::string secondsText(std::chrono::milliseconds time);

} // namespace vantrel::batch
