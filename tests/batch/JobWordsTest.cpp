/*
 * Checks the two-way mapping between the words typed for a job and its enum values. choiceOf turns
 * text into an optional value, wordOf turns a value back into its table's spelling, and wordList
 * joins a table's words with a given separator. The first test goes from text to value and back;
 * the second pins the order of the lists.
 */
#include "batch/JobWords.h"

#include <gtest/gtest.h>

namespace vantrel::batch {
namespace {

TEST(JobWords, ReadsEveryWordWithoutRegardToCaseAndWritesTheTablesSpelling) {
    struct Case {
        const char* typed;
        std::optional<OutputFormat> format;
        const char* written;
    };
    // The last four rows must be refused: an unlisted word, a trailing space, empty text and the
    // start of "Excel". Matching ignores case but neither trims nor completes.
    const Case cases[] = {
        {"Excel", OutputFormat::Excel, "Excel"},
        {"pdf", OutputFormat::PDF, "PDF"},
        {"rTf", OutputFormat::RTF, "RTF"},
        {"TXT", OutputFormat::TXT, "TXT"},
        {"Word", std::nullopt, ""},
        {"pdf ", std::nullopt, ""},
        {"", std::nullopt, ""},
        {"EXCE", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(choiceOf<OutputFormat>(c.typed), c.format) << c.typed;
        if (c.format) {
            EXPECT_EQ(wordOf(*c.format), c.written) << c.typed;
        }
    }
    EXPECT_EQ(choiceOf<LogonType>("freehandsql"), LogonType::FreehandSQL);
    EXPECT_EQ(choiceOf<LogonType>("UNIVERSE"), LogonType::Universe);
    EXPECT_EQ(choiceOf<AffixKind>("datetime"), AffixKind::DateTime);
    EXPECT_EQ(choiceOf<AffixPlace>("after"), AffixPlace::After);
    EXPECT_EQ(choiceOf<reportapp::Engine>("COM"), reportapp::Engine::Com);
    EXPECT_EQ(wordOf(reportapp::Engine::Local), "local");
}

TEST(JobWords, ListsEachTableInTheOrderTheWindowShowsIt) {
    EXPECT_EQ(wordList<OutputFormat>("|"), "Excel|PDF|RTF|TXT");
    EXPECT_EQ(wordList<LogonType>(", "), "Universe, FreehandSQL");
    EXPECT_EQ(wordList<AffixKind>("|"), "Date|DateTime");
    EXPECT_EQ(wordList<AffixPlace>("|"), "Before|After");
    EXPECT_EQ(wordList<reportapp::Engine>("|"), "local|com");
    // The kind "no affix" has no word: nobody types it, and no list shows it.
    EXPECT_EQ(wordOf(AffixKind::None), "");
    EXPECT_FALSE(choiceOf<AffixKind>("None"));
}

} // namespace
} // namespace vantrel::batch
