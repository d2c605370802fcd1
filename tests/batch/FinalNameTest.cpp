#include "batch/FinalName.h"

#include "batch/RunSettingsValues.h"
#include "support/FixedClock.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace vantrel::batch {
namespace {

LocalDateTime at(const char* text) {
    LocalDateTime m;
    std::sscanf(text, "%d-%d-%d %d:%d:%d", &m.year, &m.month, &m.day, &m.hour, &m.minute,
                &m.second);
    return m;
}

struct AffixCase {
    bool on;
    const char* kind;
    bool after;
    const char* now;
    const char* expected;
};

const AffixCase kAffixCases[] = {
    {false, "Date", true, "2008-03-01 09:00:00", "Sales"},
    {true, "Date", false, "2008-03-01 09:00:00", "2008-02-29_Sales"},
    {true, "Date", false, "2007-03-01 09:00:00", "2007-02-28_Sales"},
    {true, "Date", true, "2007-01-01 00:00:00", "Sales_2006-12-31"},
    {true, "Date", false, "2007-09-06 14:05:09", "2007-09-05_Sales"},
    {true, "Date", true, "2007-10-01 23:59:59", "Sales_2007-09-30"},
    {true, "DateTime", true, "2007-09-06 14:05:09", "Sales_2007-09-06 14-05-09"},
    {true, "DateTime", false, "2007-09-06 23:00:00", "2007-09-06 23-00-00_Sales"},
    {true, "DateTime", false, "2000-01-02 03:04:05", "2000-01-02 03-04-05_Sales"},
    {true, "Weekly", false, "2007-09-06 14:05:09", "_Sales"},
    {true, "Weekly", true, "2007-09-06 14:05:09", "Sales_"},
    {true, "date", false, "2007-09-06 14:05:09", "_Sales"},
    {true, "", false, "2007-09-06 14:05:09", "_Sales"},
};

class FinalNameTest : public ::testing::TestWithParam<AffixCase> {};

TEST_P(FinalNameTest, JoinsTheAffixForTheSettingsAndTheMoment) {
    const AffixCase& c = GetParam();
    RunSettingsValues settings;
    settings.affix = c.on;
    settings.kind = c.kind;
    settings.after = c.after;
    support::FixedClock clock(at(c.now));

    EXPECT_EQ(FinalName(settings, clock, "Sales"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Affixes, FinalNameTest, ::testing::ValuesIn(kAffixCases));

TEST(FinalNameTest, KeepsTheNameAsItArrivesAndReadsTheClockAtEachCall) {
    RunSettingsValues settings;
    settings.affix = true;
    settings.kind = "DateTime";
    settings.after = true;
    support::FixedClock clock{at("2007-09-06 23:59:59"), at("2007-09-07 00:00:01")};

    EXPECT_EQ(FinalName(settings, clock, " a:b* "), " a:b* _2007-09-06 23-59-59");
    EXPECT_EQ(FinalName(settings, clock, " a:b* "), " a:b* _2007-09-07 00-00-01");
}

} // namespace
} // namespace vantrel::batch
