/*
 * Checks that completeUtf8Length counts the bytes up to the end of the last whole character,
 * leaving out a sequence that the end of the text cuts short.
 */
#include "cli/Utf8Cut.h"

#include <gtest/gtest.h>

namespace vantrel::cli {
namespace {

struct CutCase {
    const char* bytes;
    // In bytes, not characters: "Café" gives 5, and 3 without its last byte.
    std::size_t complete;
};

// "é" is C3 A9, "✓" E2 9C 93, "😀" F0 9F 98 80.
const CutCase kCutCases[] = {
    {"", 0},
    {"plain", 5},
    {"Caf\xC3\xA9", 5},
    {"Caf\xC3", 3},
    {"ok \xE2\x9C\x93", 6},
    {"ok \xE2\x9C", 3},
    {"ok \xE2", 3},
    {"a\xF0\x9F\x98\x80", 5},
    {"a\xF0\x9F\x98", 1},
    {"a\xF0", 1},
};

TEST(Utf8CutTest, ACharacterCutAtTheEndWaitsAndWholeOnesGo) {
    for (const CutCase& c : kCutCases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(completeUtf8Length(c.bytes), c.complete);
    }
}

} // namespace
} // namespace vantrel::cli
