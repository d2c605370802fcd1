/*
 * Replaces date tokens in text with dates worked out from the one moment stored at construction.
 * expand passes each token to resolve, which splits off the format, picks a calendar date by the
 * token's name and has the date written out. An unknown name gives no value, so the caller can
 * treat it as something else, while a known name with a bad format throws.
 */
#include "batch/DateTokens.h"

#include "batch/TokenText.h"

#include <array>
#include <charconv>
#include <chrono>

namespace vantrel::batch {
namespace {

using namespace std::chrono;

// The limit itself is accepted: {today+100000} resolves, {today+100001} counts as an unknown
// token.
constexpr long kMaxDayOffset = 100000;

constexpr std::array<std::string_view, 12> kMonths{"January",   "February", "March",    "April",
                                                   "May",       "June",     "July",     "August",
                                                   "September", "October",  "November", "December"};
// Indexed by the weekday's C encoding, so Sunday must stay first. The short names are the first
// three letters of these entries.
constexpr std::array<std::string_view, 7> kWeekdays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                    "Thursday", "Friday", "Saturday"};

year_month_day dateOf(const LocalDateTime& moment) {
    return year_month_day{year{moment.year}, month{static_cast<unsigned>(moment.month)},
                          day{static_cast<unsigned>(moment.day)}};
}

// Pads with zeros on the left and never cuts: 7 at width 2 gives "07", 123 stays "123". The size
// test keeps the unsigned subtraction from wrapping around.
std::string padded(long value, int width) {
    std::string text = std::to_string(value);
    return std::string(text.size() < static_cast<std::size_t>(width) ? width - text.size() : 0,
                       '0') +
           text;
}

// The date in a strftime-style format, written here rather than by strftime so that names
// are English and every platform gives the same text whatever its locale; none when the
// format holds a conversion outside the list.
std::optional<std::string> formatted(const year_month_day& date, std::string_view format) {
    const sys_days days{date};
    const long yearNumber = static_cast<int>(date.year());
    const unsigned monthIndex = static_cast<unsigned>(date.month()) - 1;
    const long weekdayIndex = static_cast<long>(weekday{days}.c_encoding());
    // Counted from zero, 1 January being 0, as the week formulas below need; %j adds one.
    const long dayOfYear = (days - sys_days{year_month_day{date.year(), January, day{1}}}).count();
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        // Steps on to the conversion letter; a lone "%" at the end has none, so the whole format
        // is refused.
        if (++i == format.size())
            return std::nullopt;
        switch (format[i]) {
        case 'Y':
            out += padded(yearNumber, 4);
            break;
        case 'y':
            out += padded(yearNumber % 100, 2);
            break;
        case 'm':
            out += padded(monthIndex + 1, 2);
            break;
        case 'd':
            out += padded(static_cast<unsigned>(date.day()), 2);
            break;
        case 'j':
            out += padded(dayOfYear + 1, 3);
            break;
        case 'F':
            out += padded(yearNumber, 4) + "-" + padded(monthIndex + 1, 2) + "-" +
                   padded(static_cast<unsigned>(date.day()), 2);
            break;
        case 'B':
            out += kMonths[monthIndex];
            break;
        case 'b':
            out += kMonths[monthIndex].substr(0, 3);
            break;
        case 'A':
            out += kWeekdays[weekdayIndex];
            break;
        case 'a':
            out += kWeekdays[weekdayIndex].substr(0, 3);
            break;
        case 'w':
            out += std::to_string(weekdayIndex);
            break;
        case 'U': // weeks that start on Sunday
            // Days before the year's first Sunday are in week 00. 1 January 2023, a Sunday, gives
            // (0 + 7 - 0) / 7 = 1; 1 January 2024, a Monday, gives (0 + 7 - 1) / 7 = 0.
            out += padded((dayOfYear + 7 - weekdayIndex) / 7, 2);
            break;
        case 'W': // weeks that start on Monday
            // The same formula with the weekday shifted so that Monday is 0 and Sunday 6: 1
            // January 2024 gives 7 / 7 = 1, and 1 January 2023 gives 1 / 7 = 0.
            out += padded((dayOfYear + 7 - (weekdayIndex + 6) % 7) / 7, 2);
            break;
        case '%':
            out += '%';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

std::string formattedToken(const year_month_day& date, std::string_view format,
                           std::string_view token) {
    const std::optional<std::string> text = formatted(date, format);
    // An empty format would succeed with empty text, so "{today:}" is refused here explicitly.
    if (!text || format.empty())
        throw TokenError("{" + std::string(token) +
                         "} has no date format after its colon: use %Y, %y, %m, %d, %j, %B, "
                         "%b, %A, %a, %U, %W, %w, %F and %%");
    return *text;
}

// A day offset after "today": "-3", "+12".
std::optional<long> dayOffset(std::string_view text) {
    // A sign and at least one more character are required, so "today5" and "today+" are no date
    // tokens.
    if (text.size() < 2 || (text[0] != '-' && text[0] != '+'))
        return std::nullopt;
    long value = 0;
    // Parsing starts after the sign because from_chars accepts no "+". The end check below refuses
    // trailing text such as "-3x", and a number too large for long comes back as an error.
    const auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value > kMaxDayOffset)
        return std::nullopt;
    return text[0] == '-' ? -value : value;
}

} // namespace

DateTokens::DateTokens(const LocalDateTime& moment) : m_moment(moment) {}

std::optional<std::string> DateTokens::resolve(std::string_view token) const {
    // Only the first colon divides, so a format may hold colons itself. Without one, the name is
    // the whole token.
    const std::size_t colon = token.find(':');
    const std::string_view name = token.substr(0, colon);
    const year_month_day today = dateOf(m_moment);
    const year_month_day monthStart{today.year(), today.month(), day{1}};
    // Going through sys_days carries over month and year ends: from January 2024 this gives 31
    // December 2023.
    const year_month_day inPrevMonth{sys_days{monthStart} - days{1}}; // its last day
    const auto first = [](const year_month_day& date) {
        return year_month_day{date.year(), date.month(), day{1}};
    };
    const auto last = [](const year_month_day& date) {
        // The library finds the month's real last day, 29 February in a leap year included.
        return year_month_day{year_month_day_last{date.year(), month_day_last{date.month()}}};
    };

    year_month_day date;
    std::string_view format = "%Y-%m-%d";
    if (name == "today") {
        date = today;
    } else if (name == "yesterday") {
        date = sys_days{today} - days{1};
    } else if (name.substr(0, 5) == "today" && dayOffset(name.substr(5))) {
        // Counts real calendar days: {today-3} on 2 March 2024 gives 2024-02-28.
        date = sys_days{today} + days{*dayOffset(name.substr(5))};
    } else if (name == "month-start") {
        date = monthStart;
    } else if (name == "month-end") {
        date = last(today);
    } else if (name == "prev-month-start") {
        date = first(inPrevMonth);
    } else if (name == "prev-month-end") {
        date = last(inPrevMonth);
    } else if (name == "prev-month") {
        date = first(inPrevMonth);
        format = "%Y-%m";
    } else if (name == "year-start") {
        date = year_month_day{today.year(), January, day{1}};
    } else if (name == "prev-year") {
        // 1 January exists in every year, whereas 29 February less one year would be no valid
        // date. A format that asks for day or month therefore shows 01.
        date = year_month_day{today.year() - years{1}, January, day{1}};
        format = "%Y";
    } else {
        return std::nullopt;
    }
    // A format in the token replaces the default, including the shorter ones of prev-month and
    // prev-year.
    if (colon != std::string_view::npos)
        format = token.substr(colon + 1);
    return formattedToken(date, format, token);
}

std::string DateTokens::expand(std::string_view text) const {
    return expandTokens(text, [this](std::string_view token) { return resolve(token); });
}

} // namespace vantrel::batch
