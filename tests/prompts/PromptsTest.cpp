/*
 * Tests the prompt table on its own, without reports or an application. CheckPromptList tells
 * whether a name is present, where it would go or that there is no room, and AddToList stores and
 * logs new names. Values are then set and read by name. The table holds 100 entries, filled in
 * order, and names are compared exactly.
 */
#include "prompts/Prompts.h"

#include "log/MemoryLog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vantrel::prompts {
namespace {

using ::testing::ElementsAre;
using Kind = PromptLookup::Kind;

TEST(PromptsTest, NewNamesGoToTheFirstFreeEntryInOrderAndAreLoggedOnce) {
    Prompts table;
    log::MemoryLog log;

    EXPECT_TRUE(table.AddToList("Region", log));
    EXPECT_TRUE(table.AddToList("Year", log));
    // False means that nothing was added; the repeated name leaves neither a second entry nor a
    // second log line.
    EXPECT_FALSE(table.AddToList("Region", log));

    EXPECT_THAT(log.lines(), ElementsAre("Reading prompt: Region", "Reading prompt: Year"));
    EXPECT_EQ(table.entry(0).Name, "Region");
    EXPECT_EQ(table.entry(1).Name, "Year");
    EXPECT_EQ(table.usedCount(), 2u);
}

TEST(PromptsTest, NamesDifferingInCaseOrATrailingBlankAreDistinct) {
    Prompts table;
    log::MemoryLog log;

    for (const char* name : {"Region", "region", "Region "})
        EXPECT_TRUE(table.AddToList(name, log)) << name;

    EXPECT_EQ(table.usedCount(), 3u);
}

TEST(PromptsTest, AnEmptyNameIsNeverStored) {
    Prompts table;
    log::MemoryLog log;

    // An empty name is reported as present even in an empty table, which matches AddToList
    // refusing it.
    EXPECT_EQ(table.CheckPromptList("").kind, Kind::AlreadyPresent);
    EXPECT_FALSE(table.AddToList("", log));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(table.usedCount(), 0u);
}

TEST(PromptsTest, TheHundredFirstNameIsIgnoredSilently) {
    Prompts table;
    log::MemoryLog log;
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(table.AddToList("P" + std::to_string(i), log));
    // P0 to P99 fill all 100 entries. A full table still recognises its own names, so None is the
    // answer just for a name that is missing.
    EXPECT_EQ(table.CheckPromptList("P99").kind, Kind::AlreadyPresent);

    const std::size_t linesBefore = log.lines().size();
    EXPECT_EQ(table.CheckPromptList("P100").kind, Kind::None);
    EXPECT_FALSE(table.AddToList("P100", log));
    EXPECT_FALSE(table.AddToList("P5", log));

    EXPECT_EQ(log.lines().size(), linesBefore);
    EXPECT_EQ(table.usedCount(), 100u);
    EXPECT_EQ(table.entry(99).Name, "P99");
}

// Positions count from one while entry() counts from zero, so position 2 for "B" means entry(1).
TEST(PromptsTest, CheckPromptListGivesTheFirstFreePositionCountedFromOne) {
    Prompts table;
    log::MemoryLog log;
    EXPECT_EQ(table.CheckPromptList("A").position, 1u);
    table.AddToList("A", log);
    const PromptLookup found = table.CheckPromptList("B");
    EXPECT_EQ(found.kind, Kind::Position);
    EXPECT_EQ(found.position, 2u);
}

TEST(PromptsTest, ShowAndSetFindEveryUsedEntry) {
    Prompts table;
    log::MemoryLog log;
    table.AddToList("Region", log);
    table.AddToList("Year", log);

    // A stored name without a value gives an empty string, whereas an unknown name gives nullopt,
    // so callers can tell the two apart.
    EXPECT_EQ(table.valueOf("Year"), std::optional<std::string>(""));
    EXPECT_TRUE(table.setValue("Year", "2007", log));
    // Setting an empty value is a valid change: it succeeds and is logged with nothing after
    // "value ".
    EXPECT_TRUE(table.setValue("Region", "", log));
    EXPECT_EQ(table.valueOf("Year"), std::optional<std::string>("2007"));

    // Setting a value never adds a name. Both failed calls also leave no line in the log checked
    // below.
    EXPECT_FALSE(table.setValue("Month", "3", log));
    EXPECT_FALSE(table.setValue("", "3", log));
    EXPECT_EQ(table.valueOf("Month"), std::nullopt);
    EXPECT_THAT(log.lines(), ElementsAre("Reading prompt: Region", "Reading prompt: Year",
                                         "Set Year to value 2007", "Set Region to value "));
}

// Unlike setValue, preset adds a name that is missing. The second call replaces the value in the
// same entry, so the count stays at one.
TEST(PromptsTest, PresetStoresOrReplacesWithoutLogging) {
    Prompts table;
    EXPECT_TRUE(table.preset("Region", "North"));
    EXPECT_TRUE(table.preset("Region", "South"));
    EXPECT_FALSE(table.preset("", "x"));
    EXPECT_EQ(table.usedCount(), 1u);
    EXPECT_EQ(table.valueOf("Region"), std::optional<std::string>("South"));
}

} // namespace
} // namespace vantrel::prompts
