/*
 * Writes a moment by the date and time conventions of the environment's locale, using a locale
 * object of its own so that the process-wide locale stays untouched.
 */
#include "batch/GeneralDateText.h"

#include <chrono>
#include <ctime>
#include <locale.h>
#include <memory>

namespace vantrel::batch {
namespace {

struct LocaleDeleter {
    void operator()(locale_t locale) const { freelocale(locale); }
};
using LocaleHandle = std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleDeleter>;

// The time conventions the environment asks for (LC_ALL, LC_TIME, LANG), or "C".
LocaleHandle userTimeLocale() {
    // Fails when the environment names a locale that is not installed; "C" then takes its place.
    locale_t locale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (!locale)
        locale = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
    return LocaleHandle(locale);
}

std::tm toTm(const LocalDateTime& moment) {
    using namespace std::chrono;
    const year_month_day date{year{moment.year}, month{static_cast<unsigned>(moment.month)},
                              day{static_cast<unsigned>(moment.day)}};
    const sys_days days{date};
    std::tm tm{};
    tm.tm_year = moment.year - 1900;
    tm.tm_mon = moment.month - 1;
    tm.tm_mday = moment.day;
    tm.tm_hour = moment.hour;
    tm.tm_min = moment.minute;
    tm.tm_sec = moment.second;
    // strftime_l doesn't work out missing fields, so weekday and day of the year are filled in for
    // locales whose patterns use them.
    tm.tm_wday = static_cast<int>(weekday{days}.c_encoding());
    tm.tm_yday = (days - sys_days{year_month_day{date.year(), January, day{1}}}).count();
    tm.tm_isdst = -1;
    return tm;
}

std::string format(const char* pattern, const std::tm& tm, locale_t locale) {
    char text[128];
    // The length is 0 when the text doesn't fit, and the buffer is then unspecified, so the string
    // is built from the length.
    const std::size_t length = strftime_l(text, sizeof text, pattern, &tm, locale);
    return std::string(text, length);
}

} // namespace

std::string GeneralDateText(const LocalDateTime& moment) {
    // Created at the first call and kept, so later changes to the environment have no effect.
    static const LocaleHandle locale = userTimeLocale();
    const std::tm tm = toTm(moment);
    std::string text = format("%x", tm, locale.get());
    if (moment.hour != 0 || moment.minute != 0 || moment.second != 0)
        text += " " + format("%X", tm, locale.get());
    return text;
}

} // namespace vantrel::batch
