#include "batch/DateTokens.h"

#include "batch/TokenText.h"

#include <charconv>
#include <chrono>
#include <ctime>

namespace vantrel::batch {
namespace {

using namespace std::chrono;

// The conversions every platform's strftime takes; the rest differ or need a time of day.
constexpr std::string_view kDateConversions = "aAbBdjmUwWyY%";

constexpr long kMaxDayOffset = 100000;

year_month_day dateOf(const LocalDateTime& moment) {
    return year_month_day{year{moment.year}, month{static_cast<unsigned>(moment.month)},
                          day{static_cast<unsigned>(moment.day)}};
}

// The format with %F spelled out, or none when it holds a conversion outside the list.
std::optional<std::string> portableFormat(std::string_view format) {
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        out += format[i];
        if (format[i] != '%')
            continue;
        if (i + 1 == format.size())
            return std::nullopt;
        const char conversion = format[++i];
        if (conversion == 'F')
            out += "Y-%m-%d";
        else if (kDateConversions.find(conversion) != std::string_view::npos)
            out += conversion;
        else
            return std::nullopt;
    }
    return out;
}

std::string formatted(const year_month_day& date, std::string_view format, std::string_view token) {
    const std::optional<std::string> portable = portableFormat(format);
    if (!portable || portable->empty())
        throw TokenError("{" + std::string(token) +
                         "} has no date format after its colon: use %Y, %y, %m, %d, %j, %B, "
                         "%b, %A, %a, %U, %W, %w, %F and %%");
    const sys_days days{date};
    const year_month_day yearStart{date.year(), January, day{1}};
    std::tm tm{};
    tm.tm_year = static_cast<int>(date.year()) - 1900;
    tm.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    tm.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    tm.tm_wday = static_cast<int>(weekday{days}.c_encoding());
    tm.tm_yday = static_cast<int>((days - sys_days{yearStart}).count());
    tm.tm_isdst = -1;
    std::string text(64 + portable->size() * 16, '\0');
    const std::size_t length = std::strftime(text.data(), text.size(), portable->c_str(), &tm);
    text.resize(length);
    return text;
}

// A day offset after "today": "-3", "+12".
std::optional<long> dayOffset(std::string_view text) {
    if (text.size() < 2 || (text[0] != '-' && text[0] != '+'))
        return std::nullopt;
    long value = 0;
    const auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value > kMaxDayOffset)
        return std::nullopt;
    return text[0] == '-' ? -value : value;
}

} // namespace

DateTokens::DateTokens(const LocalDateTime& moment) : m_moment(moment) {}

std::optional<std::string> DateTokens::resolve(std::string_view token) const {
    const std::size_t colon = token.find(':');
    const std::string_view name = token.substr(0, colon);
    const year_month_day today = dateOf(m_moment);
    const year_month_day monthStart{today.year(), today.month(), day{1}};
    const year_month_day inPrevMonth{sys_days{monthStart} - days{1}}; // its last day
    const auto first = [](const year_month_day& date) {
        return year_month_day{date.year(), date.month(), day{1}};
    };
    const auto last = [](const year_month_day& date) {
        return year_month_day{year_month_day_last{date.year(), month_day_last{date.month()}}};
    };

    year_month_day date;
    std::string_view format = "%Y-%m-%d";
    if (name == "today") {
        date = today;
    } else if (name == "yesterday") {
        date = sys_days{today} - days{1};
    } else if (name.substr(0, 5) == "today" && dayOffset(name.substr(5))) {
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
        date = year_month_day{today.year() - years{1}, January, day{1}};
        format = "%Y";
    } else {
        return std::nullopt;
    }
    if (colon != std::string_view::npos)
        format = token.substr(colon + 1);
    return formatted(date, format, token);
}

std::string DateTokens::expand(std::string_view text) const {
    return expandTokens(text, [this](std::string_view token) { return resolve(token); });
}

} // namespace vantrel::batch
