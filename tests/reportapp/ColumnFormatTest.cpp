/*
 * Pins down how a column's format code turns a cell into shown text, which codes are known, and
 * which dates become day numbers. The first test runs a table of cells through parse and text; the
 * others call parse and daySerial directly. A cell carries its value together with its raw text,
 * and the raw text is what appears when the format does not fit the cell.
 */
#include "reportapp/local/ColumnFormat.h"
#include "support/MemoryRows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace vantrel::reportapp::local {
namespace {

using namespace vantrel::support;

struct TextCase {
    const char* code; // empty for General
    Cell cell;
    const char* expected;
};

const double kInfinity = std::numeric_limits<double>::infinity();

// Cases worth a closer look: 2.675 is stored as a double slightly below that value, yet at 15
// significant digits it reads 2.675 again and rounds up to 2.68. -0.001 rounds to zero and loses
// its sign. 9007199254740993 is 2^53 + 1, which no double can hold, so integers must not pass
// through one; the two 64-bit limits show the same. 2023-02-29 is no real day and stays as
// written.
const TextCase kTextCases[] = {
    // Rounding half away from zero, after the 15 significant digits a spreadsheet keeps.
    {"0", realCell(2.5, "2.5"), "3"},
    {"0", realCell(-2.5, "-2.5"), "-3"},
    {"0.00", realCell(2.675, "2.675"), "2.68"},
    {"0.00", realCell(0.005, "0.005"), "0.01"},
    {"0.00", realCell(-0.001, "-0.001"), "0.00"},
    {"0.000", realCell(1e-10, "1.0e-10"), "0.000"},
    {"0", realCell(1e20, "1.0e+20"), "100000000000000000000"},
    {"#,##0", integerCell(1234567), "1,234,567"},
    {"#,##0", integerCell(-1000), "-1,000"},
    {"#,##0", integerCell(999), "999"},
    {"#,##0", integerCell(std::numeric_limits<std::int64_t>::min()), "-9,223,372,036,854,775,808"},
    {"0.0", integerCell(std::numeric_limits<std::int64_t>::max()), "9223372036854775807.0"},
    {"#,##0.00", realCell(334596.23, "334596.23"), "334,596.23"},
    {"#,##0.00", realCell(325526.5, "325526.5"), "325,526.50"},
    {"#,##0.00", realCell(999999.996, "999999.996"), "1,000,000.00"},
    {"0%", realCell(0.256, "0.256"), "26%"},
    {"0.0%", realCell(0.12345, "0.12345"), "12.3%"},
    {"0%", integerCell(1), "100%"},
    // Cells that are no numbers keep their text.
    {"0.00", textCell("n/a"), "n/a"},
    {"0.00", nullCell(), ""},
    {"0.00", realCell(kInfinity, "Inf"), "Inf"},
    // General: at most 15 significant digits, text as it is.
    {"", realCell(2.6666666666666665, "2.6666666666666665"), "2.66666666666667"},
    {"", realCell(325526.5, "325526.5"), "325526.5"},
    {"", realCell(1.0, "1.0"), "1"},
    {"", realCell(0.1 + 0.2, "0.30000000000000004"), "0.3"},
    {"", realCell(1e20, "1.0e+20"), "1E+20"},
    {"", realCell(-0.0, "-0.0"), "0"},
    {"", integerCell(9007199254740993), "9007199254740993"},
    {"", textCell("2024-01-05"), "2024-01-05"},
    // Dates: ISO dates in the column's order; anything else as it is.
    {"yyyy-mm-dd", textCell("2024-02-29"), "2024-02-29"},
    {"dd.mm.yyyy", textCell("2024-02-29"), "29.02.2024"},
    {"mm/dd/yyyy", textCell("2024-02-29"), "02/29/2024"},
    {"dd/mm/yyyy", textCell("2024-02-29"), "29/02/2024"},
    {"dd.mm.yyyy", textCell("2023-02-29"), "2023-02-29"},
    {"dd.mm.yyyy", textCell("2024-1-05"), "2024-1-05"},
    {"dd.mm.yyyy", textCell("2024-01-05 10:00"), "2024-01-05 10:00"},
    {"dd.mm.yyyy", integerCell(42), "42"},
    {"dd.mm.yyyy", realCell(2.50, "2.5"), "2.5"},
};

TEST(ColumnFormat, ShowsEachCellInItsColumnsFormat) {
    for (const TextCase& c : kTextCases) {
        // parse refuses the empty code, as the next test shows, so General comes from the default
        // constructor; dereferencing the empty result would be undefined.
        const ColumnFormat format = *c.code ? *ColumnFormat::parse(c.code) : ColumnFormat();
        // A new scratch for each case, so no text of the case before can leak into this one.
        std::string scratch;
        EXPECT_EQ(format.text(c.cell, scratch), c.expected) << c.code << " of " << c.cell.text;
    }
}

TEST(ColumnFormat, KnowsTheNamedCodesOnly) {
    for (const char* code : {"0", "0.0", "0.000", "#,##0", "#,##0.00", "0%", "0.00%", "yyyy-mm-dd",
                             "dd.mm.yyyy", "mm/dd/yyyy", "dd/mm/yyyy"})
        EXPECT_TRUE(ColumnFormat::parse(code)) << code;
    // Thirty decimals are the most a code may ask for; the last line of this test shows that 31
    // are refused.
    EXPECT_TRUE(ColumnFormat::parse("0." + std::string(30, '0')));
    // Near misses. Codes are compared exactly, so letter case, blanks and a missing digit matter,
    // and grouping cannot be combined with a percent sign.
    for (const char* code : {"", "General", "0.", "00", ".0", "0.0.0", "0.#", "#,##", "#,##0%",
                             "#,##0.0%", "0 %", "YYYY-MM-DD", "d.m.yyyy", "yyyy-mm-dd hh:mm"})
        EXPECT_FALSE(ColumnFormat::parse(code)) << code;
    EXPECT_FALSE(ColumnFormat::parse("0." + std::string(31, '0')));
}

TEST(ColumnFormat, GivesIsoDatesOfADateColumnTheirDayNumbers) {
    const ColumnFormat dates = *ColumnFormat::parse("dd.mm.yyyy");
    // January and February 1900 take the numbers 1 to 60 when the 29th of February is counted, so
    // the 1st of March gets 61.
    EXPECT_EQ(dates.daySerial(textCell("1900-03-01")), 61.0);
    EXPECT_EQ(dates.daySerial(textCell("2024-01-05")), 45296.0);
    EXPECT_EQ(dates.daySerial(textCell("9999-12-31")), 2958465.0);
    // A spreadsheet counts a day that never was before 1900-03-01.
    EXPECT_FALSE(dates.daySerial(textCell("1900-02-28")));
    EXPECT_FALSE(dates.daySerial(textCell("2024-13-01")));
    // This is the number of 2024-01-05 from above, but as an integer cell it is no ISO date and
    // gets no day number.
    EXPECT_FALSE(dates.daySerial(integerCell(45296)));
    // The date itself is good here; the column's number format is what rules it out.
    EXPECT_FALSE(ColumnFormat::parse("0")->daySerial(textCell("2024-01-05")));
}

} // namespace
} // namespace vantrel::reportapp::local
