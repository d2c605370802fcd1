#pragma once

#include <functional>
#include <string>

namespace vantrel::reportapp::local {

// Gives the date and time an export shows as its run's, "YYYY-MM-DD HH:MM"; injectable so
// that tests fix the moment.
using ExportClock = std::function<std::string()>;

// The machine's local date and time in that form.
std::string localDateTimeNow();

} // namespace vantrel::reportapp::local
