/*
 * Compares GeneralDateText with literal texts, and skips unless the user locale is en-US, whose
 * formats those texts follow.
 */
#include "batch/GeneralDateText.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace vantrel::windows_test {
namespace {

TEST(GeneralDateTextWindowsTest, UsesTheUserLocalesShortDateAndLongTime) {
    wchar_t locale[LOCALE_NAME_MAX_LENGTH] = {};
    GetUserDefaultLocaleName(locale, LOCALE_NAME_MAX_LENGTH);
    if (std::wstring(locale) != L"en-US")
        GTEST_SKIP() << "the user locale here is not en-US";

    // Hour 14 becomes 2 PM and hour 0 becomes 12 AM; at exactly midnight the time is left out.
    EXPECT_EQ(batch::GeneralDateText({2007, 9, 6, 14, 5, 9}), "9/6/2007 2:05:09 PM");
    EXPECT_EQ(batch::GeneralDateText({2008, 2, 29, 0, 0, 1}), "2/29/2008 12:00:01 AM");
    EXPECT_EQ(batch::GeneralDateText({2008, 2, 29, 0, 0, 0}), "2/29/2008");
}

} // namespace
} // namespace vantrel::windows_test
