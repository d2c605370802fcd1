/*
 * Checks the limits that TomlBounds puts on a text: 64 key parts, 32 levels of nesting and 4 MiB.
 * One table holds texts that must pass, the other texts that must be refused together with the
 * message and position expected. Small helpers build the long keys and deep brackets, so each row
 * shows its distance from the limit.
 */
#include "toml/TomlBounds.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel::tomltext {
namespace {

std::string repeat(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}
// A dotted key of `parts` parts.
std::string dotted(std::size_t parts) {
    return "a" + repeat(".a", parts - 1);
}
// Opens and closes the same number of brackets, so arrays(3) is "[[[]]]".
std::string arrays(std::size_t depth) {
    return repeat("[", depth) + repeat("]", depth);
}

// This and the next constant are each one past a limit, so a scanner that mistook a string or
// comment for structure would report a breach. They stand before the tables because those are
// built from them, in order of definition.
const std::string kTooDeep = arrays(33);
const std::string kTooLong = dotted(65);

// Texts within the bounds: what looks like a breach lies in a string or a comment, or is at
// the bound itself.
struct WithinCase {
    const char* what;
    std::string text;
};
// Some rows sit exactly on a limit. In the last one x, the 62 parts and t or f make 64, so a dot
// in a value taken for a key would go over. A header and the key below it are not added together.
// Five quotes at the end of a multi-line string are two of content and three that close it.
const WithinCase kWithin[] = {
    {"key of 64 parts", dotted(64) + " = 1\n"},
    {"headers of 64 parts",
     "[" + dotted(64) + "]\n[[" + dotted(63) + ".b]]\n" + dotted(64) + " = 1\n"},
    {"32 nested arrays", "x = " + arrays(32) + "\n"},
    {"32 nested inline tables", "x = " + repeat("{a = ", 32) + "1" + repeat("}", 32) + "\n"},
    {"a quoted part with dots is one part", "\"" + kTooLong + "\" = 1\n'" + kTooLong + "' = 2\n"},
    {"basic string", "x = \"" + kTooDeep + " " + kTooLong + "\"\n"},
    {"escaped quote in a basic string", "x = \"\\\" " + kTooDeep + "\"\n"},
    {"escaped backslash ends a basic string", "x = \"\\\\\" # " + kTooDeep + "\n"},
    {"literal string", "x = '" + kTooDeep + "'\n"},
    {"multi-line basic string",
     "x = \"\"\"\n" + kTooDeep + "\n\\\"\"\" " + kTooDeep + "\n\"\"\"\n"},
    {"multi-line basic string ending in quotes", "x = \"\"\"a\"\"\"\"\"\ny = 1\n"},
    {"multi-line literal string", "x = '''\n" + kTooDeep + "\n'' " + kTooDeep + "\n'''\n"},
    {"multi-line literal string ending in quotes", "x = '''a'''''\ny = 1\n"},
    {"comments", "# " + kTooDeep + "\nx = 1 # " + kTooLong + "\n[t] # " + kTooDeep + "\n"},
    {"strings and comments in arrays",
     "x = [\n  \"]]]\", # " + kTooDeep + "\n  '" + kTooDeep + "',\n]\n"},
    {"floats, dates and times are no keys",
     "x = {" + dotted(62) + " = {t = 1979-05-27 07:32:00.999, f = 1.5e3}}\n"},
};

TEST(TomlBounds, SkipsStringsAndCommentsAndAdmitsTheBoundsThemselves) {
    for (const WithinCase& c : kWithin)
        EXPECT_EQ(TomlBounds::check(c.text), std::nullopt) << c.what << ":\n" << c.text;
}

struct BreachCase {
    const char* what;
    std::string text;
    // Line and column count from 1 and point at the start of the key or header, or at the bracket
    // that goes too deep. Both are 0 when the text as a whole is too large.
    std::size_t line;
    std::size_t column;
    const char* message;
};
// Columns follow from the text: after "x = " the 33rd bracket is at 4 + 33 = 37, and with "{a = "
// repeated the 33rd brace is at 4 + 32 * 5 + 1 = 165. The row with "é" expects 6 + 33 = 39, which
// counts that letter as one column although it takes two bytes in UTF-8.
const BreachCase kBreaches[] = {
    {"key", "x = 1\n  " + kTooLong + " = 1\n", 2, 3, "the key has more than 64 parts"},
    {"nested key of 150,000 parts", dotted(150000) + " = 1\n", 1, 1,
     "the key has more than 64 parts"},
    {"quoted parts", "'a'" + repeat(". \"a\"", 64) + " = 1\n", 1, 1,
     "the key has more than 64 parts"},
    {"table header", "[" + kTooLong + "]\n", 1, 1, "the table header has more than 64 parts"},
    {"array of tables header", "[[" + kTooLong + "]]\n", 1, 1,
     "the table header has more than 64 parts"},
    {"keys of inline tables add up", "x = {" + dotted(32) + " = {" + dotted(32) + " = 1}}\n", 1, 73,
     "the key has more than 64 parts, counting the keys of the inline tables around it"},
    {"arrays", "x = " + kTooDeep + "\n", 1, 37, "arrays and inline tables nest more than 32 deep"},
    {"inline tables", "x = " + repeat("{a = ", 33) + "1" + repeat("}", 33), 1, 165,
     "arrays and inline tables nest more than 32 deep"},
    {"arrays over lines, after comments", "x = [ # ]\n" + repeat("[\n", 31) + "[]", 33, 1,
     "arrays and inline tables nest more than 32 deep"},
    {"after a multi-line string", "s = \"\"\"\n\"\"\"\n\"é\" = " + kTooDeep, 3, 39,
     "arrays and inline tables nest more than 32 deep"},
    {"an unclosed string ends at its line", "s = \"abc\nx = " + kTooDeep, 2, 37,
     "arrays and inline tables nest more than 32 deep"},
    {"a text over 4 MiB", std::string(TomlBounds::kMaxBytes + 1, '#'), 0, 0,
     "it is larger than 4 MiB"},
};

TEST(TomlBounds, NamesTheFirstBreachAndWhereItStarts) {
    for (const BreachCase& c : kBreaches) {
        const auto breach = TomlBounds::check(c.text);
        // Stops the test here when there is no breach, as the lines below dereference it.
        ASSERT_NE(breach, std::nullopt) << c.what;
        EXPECT_EQ(breach->what, c.message) << c.what;
        EXPECT_EQ(breach->line, c.line) << c.what;
        EXPECT_EQ(breach->column, c.column) << c.what;
    }
    // Exactly the maximum size passes, which with the row one byte larger fixes the limit from
    // both sides.
    EXPECT_EQ(TomlBounds::check(std::string(TomlBounds::kMaxBytes, '#')), std::nullopt);
}

} // namespace
} // namespace vantrel::tomltext
