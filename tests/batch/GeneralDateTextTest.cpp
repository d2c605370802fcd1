#include "batch/GeneralDateText.h"

#include <gtest/gtest.h>

namespace vantrel::batch {
namespace {

// CTest runs this under LC_ALL=C, whose short date is mm/dd/yy and long time hh:mm:ss.
TEST(GeneralDateTextTest, ShortDateAndLongTimeOrTheDateAloneAtMidnight) {
    EXPECT_EQ(GeneralDateText({2007, 9, 6, 14, 5, 9}), "09/06/07 14:05:09");
    EXPECT_EQ(GeneralDateText({2008, 3, 1, 0, 0, 0}), "03/01/08");
    EXPECT_EQ(GeneralDateText({2008, 3, 1, 0, 0, 1}), "03/01/08 00:00:01");
}

} // namespace
} // namespace vantrel::batch
