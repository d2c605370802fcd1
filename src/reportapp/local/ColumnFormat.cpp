/*
 * Shows result cells the way a column's format code asks, and turns dates into spreadsheet day
 * numbers. parse accepts four date patterns and a small family of number patterns. text then sends
 * numbers through decimalOf and formatDecimal, which round on decimal digits instead of binary
 * fractions, and sends ISO dates through isoDay to be reordered. A cell that does not suit its
 * format falls back to its own text or, for a finite real under a date format, to the general
 * form.
 */
#include "reportapp/local/ColumnFormat.h"

#include "reportapp/local/ResultRows.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vantrel::reportapp::local {
namespace {

// As many decimals as a spreadsheet's number format takes.
constexpr int kMaxDecimals = 30;

// A number as decimal digits: 0.digits times ten to the power `point`.
struct Decimal {
    bool negative = false;
    std::string digits;
    // 123.45 has the digits 12345 and point 3; 0.05 has the digit 5 and point -1.
    int point = 0;
};

Decimal decimalOf(const Cell& cell) {
    Decimal number;
    if (cell.type == Cell::Type::Integer) {
        number.negative = cell.integer < 0;
        // Cutting the sign off the text avoids negating the smallest integer, which would
        // overflow.
        number.digits = std::to_string(cell.integer);
        if (number.negative)
            number.digits.erase(0, 1);
        number.point = static_cast<int>(number.digits.size());
        return number;
    }
    // Fifteen significant digits, as a spreadsheet keeps them, before rounding to the
    // format's decimals, so 2.675 rounds to 2.68 as it is written.
    char text[32];
    // One digit, the decimal point and fourteen more: 2.675 prints as 2.67500000000000e+00, which
    // gives the digits 267500000000000 and point 1.
    std::snprintf(text, sizeof text, "%.14e", std::fabs(cell.real));
    number.negative = std::signbit(cell.real);
    const std::string_view shown(text);
    const std::size_t e = shown.find('e');
    number.digits = std::string(1, shown[0]) + std::string(shown.substr(2, e - 2));
    number.point = std::atoi(text + e + 1) + 1;
    return number;
}

// Rounds half away from zero to `decimals` places and writes the digits out.
std::string formatDecimal(Decimal number, int decimals, bool thousands, bool percent) {
    // Moving the point multiplies by 100 without arithmetic on the value: 0.256 becomes 25.6.
    if (percent)
        number.point += 2;
    std::string kept;
    // Counts the digits that survive. For 2.675 with two decimals it is 1 + 2 = 3, so 267 is kept
    // and the 5 after it rounds it up to 268, shown as 2.68. A negative count means the value is
    // too small to round up to the last place, and zeros are shown.
    const int keep = number.point + decimals;
    if (keep >= 0) {
        kept = number.digits.substr(0, static_cast<std::size_t>(keep));
        kept.resize(static_cast<std::size_t>(keep), '0');
        if (static_cast<std::size_t>(keep) < number.digits.size() &&
            number.digits[static_cast<std::size_t>(keep)] >= '5') {
            std::size_t at = kept.size();
            // The carry runs left through the nines. 9.99 with one decimal keeps 99, which turns
            // to 00, gains a leading 1 and moves the point to 2, giving 10.0. With nothing kept,
            // as for 0.5 without decimals, the same branch yields 1.
            while (at > 0 && kept[at - 1] == '9')
                kept[--at] = '0';
            if (at == 0) {
                kept.insert(kept.begin(), '1');
                ++number.point;
            } else {
                ++kept[at - 1];
            }
        }
    }
    // Positions outside the kept digits read as zero, which supplies the 0 after the point in
    // 0.05, where the point is negative.
    const auto digitAt = [&](int position) {
        return position >= 0 && position < static_cast<int>(kept.size())
                   ? kept[static_cast<std::size_t>(position)]
                   : '0';
    };
    std::string whole;
    for (int position = 0; position < number.point; ++position)
        whole += digitAt(position);
    const std::size_t lead = whole.find_first_not_of('0');
    whole = lead == std::string::npos ? "0" : whole.substr(lead);
    std::string fraction;
    for (int i = 0; i < decimals; ++i)
        fraction += digitAt(number.point + i);

    std::string out;
    // A value that rounds to zero loses its sign: -0.004 with two decimals shows 0.00.
    if (number.negative && (whole != "0" || fraction.find_first_not_of('0') != std::string::npos))
        out += '-';
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one with six
        // left and one with three left, giving 1,234,567.
        if (thousands && i > 0 && (whole.size() - i) % 3 == 0)
            out += ',';
        out += whole[i];
    }
    if (decimals > 0)
        out += '.' + fraction;
    if (percent)
        out += '%';
    return out;
}

// What a spreadsheet's General format shows of a real: up to 15 significant digits.
void generalReal(double value, std::string& out) {
    char text[32];
    // Negative zero also equals 0.0 and is replaced, as it would otherwise print as -0.
    std::snprintf(text, sizeof text, "%.15G", value == 0.0 ? 0.0 : value);
    out = text;
}

struct Day {
    int year;
    int month;
    int day;
};

// Accepts exactly yyyy-mm-dd naming a day that exists: 2024-02-29 passes, 2023-02-29 does not.
std::optional<Day> isoDay(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    const auto number = [&](std::size_t at, std::size_t size) {
        int value = 0;
        for (std::size_t i = at; i < at + size; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    const Day day{number(0, 4), number(5, 2), number(8, 2)};
    static const int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (day.month < 1 || day.month > 12 || day.day < 1)
        return std::nullopt;
    const bool leap = (day.year % 4 == 0 && day.year % 100 != 0) || day.year % 400 == 0;
    const int last = kMonthDays[day.month - 1] + (day.month == 2 && leap ? 1 : 0);
    if (day.day > last)
        return std::nullopt;
    return day;
}

// Days since 1970-01-01 of a day of the proleptic Gregorian calendar.
long daysFromCivil(Day civil) {
    // Years are counted from March, so a leap day comes last and January and February belong to
    // the year before.
    const long year = civil.year - (civil.month <= 2 ? 1 : 0);
    // Rounds down for negative years too; plain division would put year -1 in era 0.
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yearOfEra = year - era * 400;
    const long dayOfYear =
        (153 * (civil.month + (civil.month > 2 ? -3 : 9)) + 2) / 5 + civil.day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days. For 1970-01-01 the era is 4 and the day of the era
    // 135080, so 584388 + 135080 - 719468 gives 0.
    return era * 146097 + dayOfEra - 719468;
}

std::string twoDigits(int value) {
    return std::string(1, static_cast<char>('0' + value / 10)) +
           static_cast<char>('0' + value % 10);
}

// Infinities and NaN are kept out because decimalOf could not read digits from their printed form.
bool isNumber(const Cell& cell) {
    return cell.type == Cell::Type::Integer ||
           (cell.type == Cell::Type::Real && std::isfinite(cell.real));
}

} // namespace

std::optional<ColumnFormat> ColumnFormat::parse(std::string_view code) {
    ColumnFormat format;
    format.m_code = std::string(code);
    if (code == "yyyy-mm-dd" || code == "dd.mm.yyyy" || code == "mm/dd/yyyy" ||
        code == "dd/mm/yyyy") {
        format.m_kind = Kind::Date;
        format.m_order = code == "yyyy-mm-dd"   ? DateOrder::YearMonthDay
                         : code == "dd.mm.yyyy" ? DateOrder::DayMonthYearDots
                         : code == "mm/dd/yyyy" ? DateOrder::MonthDayYear
                                                : DateOrder::DayMonthYear;
        return format;
    }
    format.m_kind = Kind::Number;
    // Thousands and percent exclude each other: "#,##0%" leaves "%" after the 0 and is refused
    // below.
    if (code.substr(0, 4) == "#,##") {
        format.m_thousands = true;
        code.remove_prefix(4);
    } else if (!code.empty() && code.back() == '%') {
        format.m_percent = true;
        code.remove_suffix(1);
    }
    if (code.empty() || code.front() != '0')
        return std::nullopt;
    code.remove_prefix(1);
    if (code.empty())
        return format;
    // What remains must be a point and one to thirty zeros, so "0.00" gives two decimals and "0."
    // is refused.
    if (code.front() != '.' || code.size() < 2 ||
        code.size() - 1 > static_cast<std::size_t>(kMaxDecimals) ||
        code.find_first_not_of('0', 1) != std::string_view::npos)
        return std::nullopt;
    format.m_decimals = static_cast<int>(code.size() - 1);
    return format;
}

// The result views either the cell's own text or scratch, so it holds only while both stay
// unchanged; a later call with the same scratch may overwrite it.
std::string_view ColumnFormat::text(const Cell& cell, std::string& scratch) const {
    switch (m_kind) {
    case Kind::Number:
        if (!isNumber(cell))
            return cell.text;
        scratch = formatDecimal(decimalOf(cell), m_decimals, m_thousands, m_percent);
        return scratch;
    case Kind::Date:
        if (cell.type == Cell::Type::Text) {
            const std::optional<Day> day = isoDay(cell.text);
            if (!day)
                return cell.text;
            // Taken from the text, not the number, so a year such as 0099 keeps its four digits.
            const std::string year = cell.text.substr(0, 4);
            switch (m_order) {
            case DateOrder::YearMonthDay:
                return cell.text;
            case DateOrder::DayMonthYearDots:
                scratch = twoDigits(day->day) + '.' + twoDigits(day->month) + '.' + year;
                break;
            case DateOrder::MonthDayYear:
                scratch = twoDigits(day->month) + '/' + twoDigits(day->day) + '/' + year;
                break;
            case DateOrder::DayMonthYear:
                scratch = twoDigits(day->day) + '/' + twoDigits(day->month) + '/' + year;
                break;
            }
            return scratch;
        }
        break;
    case Kind::General:
        break;
    }
    if (cell.type == Cell::Type::Real && std::isfinite(cell.real)) {
        generalReal(cell.real, scratch);
        return scratch;
    }
    return cell.text;
}

std::optional<double> ColumnFormat::daySerial(const Cell& cell) const {
    if (m_kind != Kind::Date || cell.type != Cell::Type::Text)
        return std::nullopt;
    const std::optional<Day> day = isoDay(cell.text);
    if (!day)
        return std::nullopt;
    // Day numbers count from 1899-12-30, which holds from 1900-03-01 on: before it a
    // spreadsheet counts a 29 February 1900 that never was.
    const long serial = daysFromCivil(*day) - daysFromCivil({1899, 12, 30});
    // 1900-03-01 is day 61, the first that gets a number; 1900-02-28 comes to 60 and gets none.
    if (serial < 61)
        return std::nullopt;
    return static_cast<double>(serial);
}

} // namespace vantrel::reportapp::local
