#include "batch/AskedPrompts.h"

#include <gtest/gtest.h>

namespace vantrel::batch {
namespace {

// A slip of the keyboard finds the name it missed; a name near none finds nothing.
TEST(AskedPromptsTest, TheClosestAskedNameIsOneASlipAway) {
    AskedPrompts asked;
    asked.noteReport({"Enter region:", "Category"});
    asked.noteReport({"From month (YYYY-MM)"});
    struct Case {
        const char* given;
        const char* closest;
    };
    const Case cases[] = {
        {"Enter region", "Enter region:"},
        {"enter REGION:", "Enter region:"},
        {"Catgeory", "Category"},
        {"From month", ""},
        {"Colour", ""},
        {"", ""},
        {"From month (YYYY-MM) ", "From month (YYYY-MM)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(asked.closestTo(c.given), c.closest) << c.given;
    EXPECT_TRUE(asked.asks("Category"));
    EXPECT_FALSE(asked.asks("category"));
    EXPECT_EQ(asked.reportCount(), 2u);
}

} // namespace
} // namespace vantrel::batch
