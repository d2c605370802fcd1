/*
 * Builds an output's base name by joining a date or a moment to the document's name. The clock is
 * read once per call, and not at all without an affix, so date and time in one name belong
 * together.
 */
#include "batch/FinalName.h"

#include <chrono>
#include <cstdio>

namespace vantrel::batch {
namespace {

std::string dateText(const std::chrono::year_month_day& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::chrono::year_month_day dateOf(const LocalDateTime& moment) {
    using namespace std::chrono;
    return year_month_day{year{moment.year}, month{static_cast<unsigned>(moment.month)},
                          day{static_cast<unsigned>(moment.day)}};
}

std::string yesterdayText(const LocalDateTime& moment) {
    using namespace std::chrono;
    // Subtracting in sys_days crosses month ends: 1 March 2024 gives "2024-02-29".
    return dateText(year_month_day{sys_days{dateOf(moment)} - days{1}});
}

std::string momentText(const LocalDateTime& moment) {
    char time[16];
    // Dashes stand between the time's parts because Windows allows no colon in file names.
    std::snprintf(time, sizeof time, " %02d-%02d-%02d", moment.hour, moment.minute, moment.second);
    return dateText(dateOf(moment)) + time;
}

} // namespace

std::string FinalName(AffixKind kind, AffixPlace place, Clock& clock, const std::string& strDoc) {
    std::string affix;
    switch (kind) {
    case AffixKind::None:
        return strDoc;
    case AffixKind::Date:
        affix = yesterdayText(clock.now());
        break;
    case AffixKind::DateTime:
        affix = momentText(clock.now());
        break;
    }
    // With Date on 1 March 2024, "Sales" becomes "Sales_2024-02-29".
    if (place == AffixPlace::After)
        return strDoc + "_" + affix;
    return affix + "_" + strDoc;
}

} // namespace vantrel::batch
