/*
 * Checks that the stream log has each line in the stream, ended by a bare LF, as soon as AddToLog
 * returns.
 */
#include "log/StreamLog.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vantrel::log {
namespace {

TEST(StreamLogTest, WritesEachLineAsItIsLogged) {
    std::ostringstream out;
    StreamLog log(out);
    log.AddToLog("Processing: Sales.rep");
    EXPECT_EQ(out.str(), "Processing: Sales.rep\n");
    log.AddToLog("");
    EXPECT_EQ(out.str(), "Processing: Sales.rep\n\n");
}

} // namespace
} // namespace vantrel::log
