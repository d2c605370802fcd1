/*
 * Checks how a report name is given to one of N shards: the name is case-folded, hashed to 64 bits
 * and reduced to a number starting at 1. The "k/n" text form of a shard is parsed and printed here
 * too.
 */
#include "batch/Shards.h"

#include <gtest/gtest.h>

namespace vantrel::batch {
namespace {

TEST(ShardsTest, HashesTheCaseFoldedNameWithFnv1a) {
    // The published FNV-1a test vectors, so every platform and bitness agrees.
    EXPECT_EQ(fnv1a64(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(fnv1a64("a"), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(fnv1a64("foobar"), 0x85944171f73967e8ULL);

    // The × row guards a gap: it sits among the accented capitals but has no lower case, and
    // adding the usual 32 would turn it into ÷.
    const struct {
        const char* name;
        const char* folded;
    } kFolds[] = {
        {"Regional Sales.REP", "regional sales.rep"},
        {"\xC3\x84pfel \xC3\x96L \xC3\x97.rep", "\xC3\xA4pfel \xC3\xB6l \xC3\x97.rep"}, // Ä Ö ×
        {"\xCE\xA3\xCE\xB1", "\xCF\x83\xCE\xB1"},                                       // Σα
        {"\xD0\x81\xD0\x96", "\xD1\x91\xD0\xB6"},                                       // ЁЖ
        {"\xE2\x82\xAC \xFF", "\xE2\x82\xAC \xFF"}, // three bytes and a stray byte stay
    };
    for (const auto& c : kFolds)
        EXPECT_EQ(caseFolded(c.name), c.folded) << c.name;
    for (int count : {1, 2, 7, 100000})
        EXPECT_EQ(shardOf("Sales.rep", count), shardOf("SALES.rep", count));
    // The hash leaves remainder 5 when divided by 7, so "a" belongs to shard 6 of 7.
    EXPECT_EQ(shardOf("a", 7), static_cast<int>(1 + 0xaf63dc4c8601ec8cULL % 7));
}

TEST(ShardsTest, ReadsKOfN) {
    EXPECT_EQ(parseShard("1/1"), (Shard{1, 1}));
    EXPECT_EQ(parseShard("3/100000"), (Shard{3, 100000}));
    for (const char* bad : {"", "/", "1/", "/3", "0/3", "4/3", "1/0", "-1/3", "1/100001", "1/3/4",
                            " 1/3", "1/3 ", "+1/3", "1.0/3"})
        EXPECT_FALSE(parseShard(bad)) << bad;
    EXPECT_EQ(shardText({2, 5}), "2/5");
}

} // namespace
} // namespace vantrel::batch
