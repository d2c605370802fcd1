#include "env/PathKey.h"
#include "env/PathJoin.h"

#include <gtest/gtest.h>

namespace vantrel::env {
namespace {

// Windows names one file whatever the letter case; POSIX file systems tell them apart.
TEST(PathKeyTest, PathsThatNameOneFileShareAKey) {
    const bool windows = pathSeparator() == '\\';
    EXPECT_EQ(pathKey(joinPath("out", "Sales.txt")), pathKey(joinPath("out", "Sales.txt")));
    EXPECT_EQ(pathKey(joinPath("Out", "Sales.TXT")) == pathKey(joinPath("out", "sales.txt")),
              windows);
    EXPECT_EQ(pathKey("\xC3\x9C"
                      "bersicht") == pathKey("\xC3\xBC"
                                             "bersicht"),
              windows);
    EXPECT_NE(pathKey(joinPath("out", "Sales.txt")), pathKey(joinPath("out", "Stock.txt")));
}

} // namespace
} // namespace vantrel::env
