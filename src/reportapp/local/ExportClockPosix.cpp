/*
 * Formats the current time in the machine's time zone through localtime_r, which fills the
 * caller's own buffer instead of a shared one.
 */
#include "reportapp/local/ExportClock.h"

#include <ctime>

namespace vantrel::reportapp::local {

std::string localDateTimeNow() {
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    const std::size_t size = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return std::string(text, size);
}

} // namespace vantrel::reportapp::local
