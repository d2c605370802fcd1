/*
 * Checks that the in-memory log ends each added text with CR LF, and that a break inside a text
 * adds no entry to lines().
 */
#include "log/MemoryLog.h"

#include <gtest/gtest.h>

namespace vantrel::log {
namespace {

TEST(MemoryLogTest, EndsEveryLineWithCrLfAndKeepsTheTextAsGiven) {
    MemoryLog log;
    log.AddToLog("Job started at");
    log.AddToLog("");
    log.AddToLog("two\r\nlines");
    log.AddToLog("  padded  ");

    EXPECT_EQ(log.text(), "Job started at\r\n\r\ntwo\r\nlines\r\n  padded  \r\n");
    EXPECT_EQ(log.lines().size(), 4u);
}

} // namespace
} // namespace vantrel::log
