/*
 * Checks how an output name gets its date affix, before or after the name and joined with an
 * underscore. A table covers the kinds and places at moments around month and year ends. A further
 * test shows that odd characters in the name pass through and that the clock is read at each call.
 */
#include "batch/FinalName.h"

#include "support/FixedClock.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace vantrel::batch {
namespace {

// Reads "year-month-day hour:minute:second". The text must hold all six numbers, since sscanf
// stops at the first mismatch and its result is not looked at.
LocalDateTime at(const char* text) {
    LocalDateTime m;
    std::sscanf(text, "%d-%d-%d %d:%d:%d", &m.year, &m.month, &m.day, &m.hour, &m.minute,
                &m.second);
    return m;
}

struct AffixCase {
    AffixKind kind;
    AffixPlace place;
    const char* now;
    const char* expected;
};

constexpr AffixPlace kBefore = AffixPlace::Before;
constexpr AffixPlace kAfter = AffixPlace::After;

// Date gives the day before the moment, so 2008-03-01 becomes 2008-02-29, while DateTime gives the
// moment itself, with hyphens in the time instead of colons.
const AffixCase kAffixCases[] = {
    {AffixKind::None, kAfter, "2008-03-01 09:00:00", "Sales"},
    {AffixKind::Date, kBefore, "2008-03-01 09:00:00", "2008-02-29_Sales"},
    {AffixKind::Date, kBefore, "2007-03-01 09:00:00", "2007-02-28_Sales"},
    {AffixKind::Date, kAfter, "2007-01-01 00:00:00", "Sales_2006-12-31"},
    {AffixKind::Date, kBefore, "2007-09-06 14:05:09", "2007-09-05_Sales"},
    {AffixKind::Date, kAfter, "2007-10-01 23:59:59", "Sales_2007-09-30"},
    {AffixKind::DateTime, kAfter, "2007-09-06 14:05:09", "Sales_2007-09-06 14-05-09"},
    {AffixKind::DateTime, kBefore, "2007-09-06 23:00:00", "2007-09-06 23-00-00_Sales"},
    {AffixKind::DateTime, kBefore, "2000-01-02 03:04:05", "2000-01-02 03-04-05_Sales"},
};

class FinalNameTest : public ::testing::TestWithParam<AffixCase> {};

TEST_P(FinalNameTest, JoinsTheAffixForTheSettingsAndTheMoment) {
    const AffixCase& c = GetParam();
    support::FixedClock clock(at(c.now));

    EXPECT_EQ(FinalName(c.kind, c.place, clock, "Sales"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Affixes, FinalNameTest, ::testing::ValuesIn(kAffixCases));

TEST(FinalNameTest, KeepsTheNameAsItArrivesAndReadsTheClockAtEachCall) {
    // The clock hands out its two moments one after the other, so equal calls give different
    // names.
    support::FixedClock clock{at("2007-09-06 23:59:59"), at("2007-09-07 00:00:01")};

    EXPECT_EQ(FinalName(AffixKind::DateTime, kAfter, clock, " a:b* "),
              " a:b* _2007-09-06 23-59-59");
    EXPECT_EQ(FinalName(AffixKind::DateTime, kAfter, clock, " a:b* "),
              " a:b* _2007-09-07 00-00-01");
}

} // namespace
} // namespace vantrel::batch
