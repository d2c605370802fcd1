/*
 * Expands date tokens such as {today-22} or {prev-month:%m-%Y} against fixed moments and compares
 * the exact text. A table of rows pairs a moment and a value with the expected text or with a
 * refusal, and one parameterised test walks it, so a new token or format needs just a new row. The
 * table checks that a refusal throws TokenError; a separate test pins the wording of the message.
 */
#include "batch/DateTokens.h"

#include <gtest/gtest.h>

namespace vantrel::batch {
namespace {

struct TokenCase {
    LocalDateTime now;
    const char* value;
    const char* expected; // nullptr: refused
};

// A Tuesday, and day 356 of the year for %j: 334 days lie before December, plus 22. Ten days on is
// 1 January, so {today+10} also crosses the year.
constexpr LocalDateTime kMidMonth{2026, 12, 22, 3, 16, 20};
constexpr LocalDateTime kNewYear{2027, 1, 1, 0, 0, 1};
// Day 60 of a leap year. Going back 366 days uses 60 to reach 31 December 2023 and 306 more to
// reach day 59 of 2023, which is 28 February.
constexpr LocalDateTime kLeapDay{2024, 2, 29, 23, 59, 59};
constexpr LocalDateTime kMarchFirst{2024, 3, 1, 12, 0, 0};
constexpr LocalDateTime kMonthEnd{2025, 4, 30, 8, 0, 0};

const TokenCase kTokenCases[] = {
    {kMidMonth, "{today}", "2026-12-22"},
    {kMidMonth, "{yesterday}", "2026-12-21"},
    {kMidMonth, "{today-22}|{today+10}|{today+0}", "2026-11-30|2027-01-01|2026-12-22"},
    {kMidMonth, "{month-start} {month-end}", "2026-12-01 2026-12-31"},
    {kMidMonth, "{prev-month-start}..{prev-month-end}", "2026-11-01..2026-11-30"},
    {kMidMonth, "{prev-month} {year-start} {prev-year}", "2026-11 2026-01-01 2025"},
    // 1 January: last month and yesterday lie in the year before.
    {kNewYear, "{yesterday} {prev-month} {prev-month-end}", "2026-12-31 2026-12 2026-12-31"},
    {kNewYear, "{year-start} {prev-year} {today-365}", "2027-01-01 2026 2026-01-01"},
    // 29 February and the month after it.
    {kLeapDay, "{month-end} {today+1} {today-366}", "2024-02-29 2024-03-01 2023-02-28"},
    {kMarchFirst, "{yesterday} {prev-month-end} {prev-month-start}",
     "2024-02-29 2024-02-29 2024-02-01"},
    {kMonthEnd, "{month-end} {prev-month-end} {today+1}", "2025-04-30 2025-03-31 2025-05-01"},
    // Formats after a colon.
    {kMidMonth, "{prev-month-start:%d.%m.%Y}", "01.11.2026"},
    {kMidMonth, "{today:%y%m%d}/{prev-month:%m-%Y}/{prev-year:%y}", "261222/11-2026/25"},
    {kMidMonth, "{today:%F} {today:%j} {today:%%d}", "2026-12-22 356 %d"},
    {kMidMonth, "{today:%A %d %B}", "Tuesday 22 December"},
    {kMidMonth, "{today:%a %b %U %W %w}", "Tue Dec 51 51 2"},
    {kNewYear, "{today:%a %U %W %j} {prev-year:%y}", "Fri 00 00 001 26"},
    {LocalDateTime{2024, 1, 1}, "{today:%a %U %W}", "Mon 00 01"},
    // Braces doubled are braces; the rest stays as it is.
    {kMidMonth, "{{today}} is {today}", "{today} is 2026-12-22"},
    {kMidMonth, "North {{x}} 50%", "North {x} 50%"},
    {kMidMonth, "", ""},
    // Refused: unknown tokens, lone braces, formats that are no date formats.
    {kMidMonth, "{tody}", nullptr},
    {kMidMonth, "{Today}", nullptr},
    {kMidMonth, "{today-}", nullptr},
    {kMidMonth, "{today-1x}", nullptr},
    {kMidMonth, "{today-999999}", nullptr},
    {kMidMonth, "{}", nullptr},
    {kMidMonth, "North {today", nullptr},
    {kMidMonth, "a } b", nullptr},
    {kMidMonth, "{today:%H:%M}", nullptr},
    {kMidMonth, "{today:}", nullptr},
    {kMidMonth, "{today:%}", nullptr},
};

class DateTokensTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(DateTokensTest, ExpandsTheTokensOfAValueFromOneMoment) {
    const TokenCase& c = GetParam();
    const DateTokens tokens(c.now);
    // Null marks a refusal because an empty text is a valid result: the row with an empty value
    // expects an empty string back.
    if (c.expected)
        EXPECT_EQ(tokens.expand(c.value), c.expected);
    else
        EXPECT_THROW(tokens.expand(c.value), TokenError);
}

INSTANTIATE_TEST_SUITE_P(Values, DateTokensTest, ::testing::ValuesIn(kTokenCases));

TEST(DateTokensTest, NamesTheUnknownTokenAndHowToWriteBraces) {
    const DateTokens tokens(kMidMonth);
    // EXPECT_THROW cannot see the message, so the error is caught by hand. FAIL covers the case
    // where nothing is thrown.
    try {
        tokens.expand("from {prev-moth-start}");
        FAIL() << "an unknown token was expanded";
    } catch (const TokenError& error) {
        EXPECT_STREQ(error.what(),
                     "{prev-moth-start} is no known token; write \"{{\" and \"}}\" for braces");
    }
}

} // namespace
} // namespace vantrel::batch
