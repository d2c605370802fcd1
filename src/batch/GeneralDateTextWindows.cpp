/*
 * Formats a local date and time as text in the user's Windows locale. The moment is first copied
 * into a SYSTEMTIME, and the date and time parts are then formatted from it separately and joined
 * with a space. When Windows refuses a part, that part alone falls back to fixed numeric text.
 */
#include "batch/GeneralDateText.h"

#include "reportapp/com/WideText.h"

#include <windows.h>

#include <chrono>
#include <cstdio>

namespace vantrel::batch {
namespace {

SYSTEMTIME toSystemTime(const LocalDateTime& moment) {
    using namespace std::chrono;
    const sys_days days{year{moment.year} / month{static_cast<unsigned>(moment.month)} /
                        day{static_cast<unsigned>(moment.day)}};
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(moment.year);
    time.wMonth = static_cast<WORD>(moment.month);
    time.wDay = static_cast<WORD>(moment.day);
    // Both sides count the days from Sunday as 0, so the encoding needs no shift.
    time.wDayOfWeek = static_cast<WORD>(weekday{days}.c_encoding());
    time.wHour = static_cast<WORD>(moment.hour);
    time.wMinute = static_cast<WORD>(moment.minute);
    time.wSecond = static_cast<WORD>(moment.second);
    return time;
}

std::string dateText(const SYSTEMTIME& time) {
    wchar_t text[128];
    const int length = GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr,
                                       text, static_cast<int>(std::size(text)), nullptr);
    // The length includes the terminating null: "9/6/2007" returns 9, and 8 characters are kept.
    // Zero means the call failed.
    if (length > 0)
        return reportapp::com::toUtf8(
            std::wstring_view(text, static_cast<std::size_t>(length - 1)));
    // A date the user locale cannot show still gets a readable text.
    char fallback[32];
    std::snprintf(fallback, sizeof fallback, "%04u-%02u-%02u", time.wYear, time.wMonth, time.wDay);
    return fallback;
}

std::string timeText(const SYSTEMTIME& time) {
    wchar_t text[128];
    const int length = GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &time, nullptr, text,
                                       static_cast<int>(std::size(text)));
    if (length > 0)
        return reportapp::com::toUtf8(
            std::wstring_view(text, static_cast<std::size_t>(length - 1)));
    char fallback[32];
    std::snprintf(fallback, sizeof fallback, "%02u:%02u:%02u", time.wHour, time.wMinute,
                  time.wSecond);
    return fallback;
}

} // namespace

std::string GeneralDateText(const LocalDateTime& moment) {
    const SYSTEMTIME time = toSystemTime(moment);
    std::string text = dateText(time);
    // Exact midnight shows the date alone: 00:00:00 adds nothing, while 00:00:01 adds the time.
    if (moment.hour != 0 || moment.minute != 0 || moment.second != 0) {
        text += ' ';
        text += timeText(time);
    }
    return text;
}

} // namespace vantrel::batch
