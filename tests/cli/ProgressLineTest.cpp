#include "cli/ProgressLine.h"

#include "cli/TerminalColumns.h"
#include "log/StreamLog.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vantrel::cli {
namespace {

std::string blanks(std::size_t count) {
    return std::string(count, ' ');
}

// The log and the line share one terminal, as standard output and error do; erasing writes
// blanks over as many columns as the line took, not as many bytes.
TEST(ProgressLineTest, TheLineIsErasedWithBlanksBeforeEachLogLineAndAtTheEnd) {
    std::ostringstream terminal;
    log::StreamLog log(terminal);
    ProgressLine line(terminal, log, [] { return std::size_t{80}; });
    // "Report 1 of 2: Café ✓.rep": 25 columns, 28 bytes.
    line.reportStarted(1, 2, "Caf\xC3\xA9 \xE2\x9C\x93.rep");
    line.AddToLog("Open report file");
    line.rowsWritten(12);
    line.clear();
    line.rowsWritten(99); // an export given up on telling its rows after the job
    line.AddToLog("Job finished");

    const std::string shown = "Report 1 of 2: Caf\xC3\xA9 \xE2\x9C\x93.rep";
    EXPECT_EQ(terminal.str(), "\r" + shown + "\r" + blanks(25) + "\rOpen report file\n\r" + shown +
                                  "\r" + blanks(25) + "\r" + shown + ", 12 rows written\r" +
                                  blanks(42) + "\rJob finished\n");
    EXPECT_EQ(terminal.str().find('\x1b'), std::string::npos);
}

struct FitCase {
    std::size_t columns; // the terminal's width; 0 unknown
    const char* name;
    std::uint64_t rows;
    const char* drawn;
};

// "Report 2 of 12: " takes 16 columns; "é" and "✓" take one each, "売", "上", "報" and "告" two.
const FitCase kFitCases[] = {
    {0, "Quarterly sales by region and product line.rep", 120000,
     "Report 2 of 12: Quarterly sales by region and product line.rep, 120000 rows written"},
    {80, "Sales.rep", 120000, "Report 2 of 12: Sales.rep, 120000 rows written"},
    {26, "Sales.rep", 0, "Report 2 of 12: Sales.rep"},
    {25, "Sales.rep", 0, "Report 2 of 12: Sales..."},
    {44, "Sales by region.rep", 120000, "Report 2 of 12: Sal..., 120000 rows written"},
    {41, "Sales by region.rep", 120000, "Report 2 of 12: ..., 120000 rows written"},
    {30, "Ventes \xC3\xA9t\xC3\xA9 \xE2\x9C\x93.rep", 0,
     "Report 2 of 12: Ventes \xC3\xA9t\xC3\xA9..."},
    {29, "Ventes \xC3\xA9t\xC3\xA9 \xE2\x9C\x93.rep", 0, "Report 2 of 12: Ventes \xC3\xA9t..."},
    {26, "\xE5\xA3\xB2\xE4\xB8\x8A\xE5\xA0\xB1\xE5\x91\x8A.rep", 0,
     "Report 2 of 12: \xE5\xA3\xB2\xE4\xB8\x8A\xE5\xA0\xB1..."},
    {25, "\xE5\xA3\xB2\xE4\xB8\x8A\xE5\xA0\xB1\xE5\x91\x8A.rep", 0,
     "Report 2 of 12: \xE5\xA3\xB2\xE4\xB8\x8A..."},
    // Too narrow for the number and the rows: what fits of the line, still on one row.
    {20, "Sales.rep", 120000, "Report 2 of 12: Sal"},
    {1, "Sales.rep", 0, ""},
};

TEST(ProgressLineTest, ALineWiderThanTheTerminalLosesTheEndOfTheReportsName) {
    for (const FitCase& c : kFitCases) {
        SCOPED_TRACE(std::to_string(c.columns) + " columns, " + c.name);
        std::ostringstream terminal;
        log::StreamLog log(terminal);
        ProgressLine line(terminal, log, [&c] { return c.columns; });
        line.reportStarted(2, 12, c.name);
        if (c.rows > 0)
            line.rowsWritten(c.rows);
        const std::string shown = terminal.str();
        const std::string drawn = shown.substr(shown.rfind('\r') + 1);
        EXPECT_EQ(drawn, c.drawn);
        if (c.columns > 0) {
            EXPECT_LT(textColumns(drawn), c.columns);
        }
    }
}

struct ColumnCase {
    const char* text;
    std::size_t columns;   // that the text takes
    std::size_t fitsInTwo; // bytes of the longest start that takes two columns at most
};

// A byte that starts no valid sequence takes a column of its own, and no cut splits a
// character.
const ColumnCase kColumnCases[] = {
    {"", 0, 0},
    {"abc", 3, 2},
    {"\xC3\xA9\xE2\x9C\x93x", 3, 5},
    {"a\xE5\xA3\xB2", 3, 1},
    {"\xE5\xA3\xB2"
     "b",
     3, 3},
    {"a\xFF"
     "b",
     3, 2},
    {"a\xC3", 2, 2},
    {"\xE2\x9C"
     "ab",
     4, 2},
};

TEST(ProgressLineTest, ColumnsAreCountedByCharacterNotByByte) {
    for (const ColumnCase& c : kColumnCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(textColumns(c.text), c.columns);
        EXPECT_EQ(fittingLength(c.text, 2), c.fitsInTwo);
    }
}

} // namespace
} // namespace vantrel::cli
