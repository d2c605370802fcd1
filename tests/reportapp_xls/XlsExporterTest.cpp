/*
 * Writes workbooks with XlsExporter and reads them back with two separate programs: xls2csv for
 * the text of the cells, and a Python script for their kinds, formats and column widths. The
 * fixture makes a temporary folder for each test and removes it afterwards. A test builds rows,
 * writes them to out.xls there, and compares what a reader prints with the expected text.
 * MemoryRows serves small tables, GeneratedRows long or failing ones. The error tests look at the
 * exception and, where the export was refused or broke off, at the folder, which must be empty.
 */
#include "reportapp/local/XlsExporter.h"
#include "reportapp/ReportError.h"
#include "support/MemoryRows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace vantrel::reportapp::local {
namespace {

using namespace vantrel::support;
namespace fs = std::filesystem;

// Returns what the command prints on standard output. The command goes through a shell, which is
// why callers quote paths and can redirect errors. The exit status isn't looked at, so a failing
// reader shows as output that doesn't match.
std::string run(const std::string& command) {
    struct Closer {
        // unique_ptr doesn't call its deleter for null, so a failed popen never reaches pclose.
        void operator()(std::FILE* pipe) const { pclose(pipe); }
    };
    std::unique_ptr<std::FILE, Closer> pipe(popen(command.c_str(), "r"));
    if (!pipe) {
        throw std::runtime_error("cannot run " + command);
    }
    std::string out;
    char chunk[4096];
    // A short read is normal on a pipe, so only the n bytes read are added; fread gives 0 at the
    // end.
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe.get())) > 0;) {
        out.append(chunk, n);
    }
    return out;
}

// The first line where two long texts differ, or nothing; a plain comparison of
// megabytes would print them whole.
std::string firstDifference(const std::string& actual, const std::string& expected) {
    std::istringstream a(actual);
    std::istringstream e(expected);
    std::string left;
    std::string right;
    for (int line = 1;; ++line) {
        // Both texts advance by one line before anything is compared, which keeps them in step.
        const bool more = static_cast<bool>(std::getline(a, left));
        const bool wanted = static_cast<bool>(std::getline(e, right));
        if (!more && !wanted) {
            return "";
        }
        if (more != wanted || left != right) {
            return "line " + std::to_string(line) + ": \"" + left + "\" instead of \"" + right +
                   "\"";
        }
    }
}

// A newline at the end adds no empty last element, so expected lists stop at the last printed row.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

class XlsExporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vantrel-xls-XXXXXX").string();
        // mkdtemp replaces the X's in place and so needs a writable string, which then holds the
        // real path. A failed assertion in SetUp also keeps the test body from running.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    std::string exportRows(const std::string& documentName, const ResultRows& rows) {
        const std::string path = (m_folder / "out.xls").string();
        // Gives no column formats; a test that needs them calls write itself.
        XlsExporter().write({documentName, "Title", {}, rows}, path);
        return path;
    }
    static std::string xls2csv(const std::string& path) {
        // UTF-8 output lets the result be compared directly with the literals in this file.
        return run("xls2csv -d utf-8 '" + path + "'");
    }
    static std::string xlrd(const std::string& path, const std::string& options = "") {
        // VANTREL_XLS_DUMP must be a string literal, since it is joined to its neighbours at
        // compile time. Python's error output is merged in, so that a traceback appears in the
        // failed comparison.
        return run("/usr/bin/python3 " VANTREL_XLS_DUMP " " + options + " '" + path + "' 2>&1");
    }

    fs::path m_folder;
};

TEST_F(XlsExporterTest, TypedCellsReadBackAsTextNumbersAndBlanks) {
    // The values sit on the edges of what a cell can keep as a number. 1099511627776 is 2^40 and
    // exact in a double, but 9007199254740993 is 2^53 + 1 and would be rounded, so it must arrive
    // as text, as must infinity. A null gives a blank cell, while an empty text remains a text
    // cell.
    const MemoryRows rows(
        {"Name", "Count", "Amount", "Note"},
        {
            {textCell("Smith"), integerCell(42), realCell(2.5, "2.5"), textCell("plain")},
            {textCell("Müller"), integerCell(-7), realCell(-0.125, "-0.125"), nullCell()},
            {textCell("東京 Ω"), integerCell(1099511627776), realCell(1e20, "1e+20"), textCell("")},
            {nullCell(), integerCell(9007199254740993), realCell(1.0 / 0.0, "Inf"),
             textCell("Smith")},
        });
    const std::string path = exportRows("Sales: 2024/Q1", rows);

    // xls2csv quotes numbers too, but prints them in its own number format.
    EXPECT_EQ(xls2csv(path), "\"Name\",\"Count\",\"Amount\",\"Note\"\n"
                             "\"Smith\",\"42\",\"2.5\",\"plain\"\n"
                             "\"Müller\",\"-7\",\"-0.125\",\n"
                             "\"東京 Ω\",\"1099511627776\",\"1e+20\",\"\"\n"
                             ",\"9007199254740993\",\"Inf\",\"Smith\"\n"
                             "\f");
    // 5x4 counts the header row with the four data rows. The colon and the slash of the document
    // name have become underscores, and the star appears on header cells only.
    EXPECT_EQ(lines(xlrd(path)), (std::vector<std::string>{
                                     "sheet Sales_ 2024_Q1 5x4",
                                     "text*:Name\ttext*:Count\ttext*:Amount\ttext*:Note",
                                     "text:Smith\tnumber:42.0\tnumber:2.5\ttext:plain",
                                     "text:Müller\tnumber:-7.0\tnumber:-0.125\tblank:",
                                     "text:東京 Ω\tnumber:1099511627776.0\tnumber:1e+20\ttext:",
                                     "blank:\ttext:9007199254740993\ttext:Inf\ttext:Smith",
                                 }));
}

// The code must be a valid format, because the parsed result is dereferenced unchecked.
ColumnFormat format(const char* code) {
    return *ColumnFormat::parse(code);
}

// Declared number formats and dates reach the workbook as formats of numbers, and every
// column is as wide as its longest shown text, the bold header's included.
TEST_F(XlsExporterTest, DeclaredFormatsGiveFormattedNumbersDateCellsAndFittingWidths) {
    // Each formatted column also gets values its format can't take. "n/a" and "not a date" stay as
    // they are. 1899-12-31 lies before the first day a workbook can number, so it becomes text in
    // the declared form, 31.12.1899. The integer too large for a double likewise becomes text with
    // its separators, and as the longest entry it sets the width of Revenue.
    const MemoryRows rows(
        {"Product", "Revenue", "Share", "Day", "Units", "Amount"},
        {
            {textCell("Widget deluxe edition"), realCell(1234567.891, "1234567.891"),
             realCell(0.256, "0.256"), textCell("2024-01-05"), integerCell(12),
             realCell(2.6666666666666665, "2.6666666666666665")},
            {textCell("Gear"), integerCell(42), textCell("n/a"), textCell("1899-12-31"),
             integerCell(7), realCell(0.5, "0.5")},
            {textCell("東京"), realCell(-0.5, "-0.5"), nullCell(), textCell("not a date"),
             integerCell(123456), nullCell()},
            {textCell("Huge"), integerCell(9007199254740993), nullCell(), nullCell(), nullCell(),
             nullCell()},
        });
    const std::string path = (m_folder / "out.xls").string();
    XlsExporter().write({"Formats",
                         "",
                         {},
                         rows,
                         {ColumnFormat(), format("#,##0.00"), format("0.0%"), format("dd.mm.yyyy"),
                          ColumnFormat(), ColumnFormat()}},
                        path);
    // The first width is 22 for the 21 characters of "Widget deluxe edition"; Units gets 7 for the
    // six digits of 123456.
    EXPECT_EQ(lines(xlrd(path, "--widths")),
              (std::vector<std::string>{
                  "sheet Formats 5x6",
                  "widths 22 26 7 11 7 17",
                  "text*:Product\ttext*:Revenue\ttext*:Share\ttext*:Day\ttext*:Units\ttext*:Amount",
                  "text:Widget deluxe edition\tnumber[#,##0.00]:1234567.891\tnumber[0.0%]:0.256\t"
                  "date[dd.mm.yyyy]:2024-01-05\tnumber:12.0\tnumber:2.6666666666666665",
                  "text:Gear\tnumber[#,##0.00]:42.0\ttext:n/a\ttext:31.12.1899\tnumber:7.0\t"
                  "number:0.5",
                  "text:東京\tnumber[#,##0.00]:-0.5\tblank:\ttext:not a date\tnumber:123456.0\t"
                  "blank:",
                  "text:Huge\ttext:9,007,199,254,740,993.00\tblank:\tblank:\tblank:\tblank:",
              }));
}

// Texts long and many enough to cross the 8,224-byte records of the string table at
// every kind of boundary, in 8-bit and in UTF-16 form.
TEST_F(XlsExporterTest, SharedStringsSurviveRecordSplits) {
    std::vector<std::vector<Cell>> data;
    std::vector<std::string> expected;
    for (int i = 0; i < 3000; ++i) {
        // Lengths run through a cycle of 47, so that record ends fall at ever different places
        // within the texts.
        std::string text =
            "t" + std::to_string(i) + std::string(static_cast<std::size_t>(i % 47), 'x');
        if (i % 3 == 0) {
            text += "ä"; // still 8-bit
        } else if (i % 3 == 1) {
            // Every third text goes this way: i = 1 is odd and gets the emoji, a surrogate pair
            // that a split could tear apart, and i = 4 gets the omega. Texts with i % 3 == 2 stay
            // plain ASCII.
            text += i % 2 == 0 ? "Ω" : "😀"; // UTF-16, one or two units
        }
        data.push_back({textCell(text)});
        expected.push_back("text:" + text);
    }
    // One text of 20000 characters is longer than two whole records, at one byte per character for
    // "a" and two for "Ж".
    for (const std::string& piece : {std::string("a"), std::string("Ж")}) {
        std::string text;
        for (int i = 0; i < 20000; ++i) {
            text += piece;
        }
        data.push_back({textCell(text)});
        expected.push_back("text:" + text);
    }
    // A cell holds at most 32767 characters, and the rest is expected to be cut without an error.
    std::string tooLong(40000, 'z');
    data.push_back({textCell(tooLong)});
    expected.push_back("text:" + std::string(32767, 'z'));
    const MemoryRows rows({"Text"}, std::move(data));

    std::vector<std::string> read = lines(xlrd(exportRows("Texts", rows)));
    // The two extra lines are the sheet line and the header. The last line read is printed on
    // failure, as a Python error ends with its message.
    ASSERT_EQ(read.size(), expected.size() + 2) << read.back();
    EXPECT_EQ(read[0], "sheet Texts " + std::to_string(expected.size() + 1) + "x1");
    read.erase(read.begin(), read.begin() + 2);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(read[i], expected[i]) << "text " << i;
    }
}

TEST_F(XlsExporterTest, RowsBeyondASheetContinueOnTheNextWithTheHeader) {
    // The generator counts rows from 0 while the Id starts at 1, which is why the expected label
    // below uses row - 1.
    const GeneratedRows rows({"Id", "Label"}, 70000,
                             [](std::uint64_t row, std::vector<Cell>& cells) {
                                 cells[0] = integerCell(static_cast<std::int64_t>(row + 1));
                                 cells[1] = textCell("group " + std::to_string(row % 1000));
                             });
    const std::string path = exportRows("Big", rows);

    std::string expected;
    for (std::uint64_t row = 1; row <= 70000; ++row) {
        // A sheet has 65536 rows, one of them the header, which leaves 65535 for data. Id 65536 is
        // therefore the first on the second sheet, after the form feed that closes the first.
        if (row == 1 || row == 65536) {
            expected += (row == 1 ? "" : "\f");
            expected += "\"Id\",\"Label\"\n";
        }
        expected +=
            "\"" + std::to_string(row) + "\",\"group " + std::to_string((row - 1) % 1000) + "\"\n";
    }
    expected += "\f";
    EXPECT_EQ(firstDifference(xls2csv(path), expected), "");
    // Every sheet has the widths of the whole result.
    const std::string dump = xlrd(path, "--widths");
    EXPECT_NE(dump.find("sheet Big 65536x2\nwidths 6 10\n"), std::string::npos);
    // 70000 - 65535 leaves 4465 rows, and the repeated header makes 4466.
    EXPECT_NE(dump.find("sheet Big (2) 4466x2\nwidths 6 10\n"), std::string::npos);
}

TEST_F(XlsExporterTest, NoRowsGiveTheHeaderAlone) {
    const MemoryRows rows({"Only"}, {});
    EXPECT_EQ(xls2csv(exportRows("Empty", rows)), "\"Only\"\n\f");
}

TEST_F(XlsExporterTest, AnUnwritablePathThrowsNamingThePathAndCause) {
    const MemoryRows rows({"A"}, {{integerCell(1)}});
    const std::string path = (m_folder / "missing" / "out.xls").string();
    // Caught by hand because the message is checked as well as the type; FAIL ends the test if
    // write returns normally.
    try {
        XlsExporter().write({"Doc", "", {}, rows}, path);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), "Cannot write \"" + path + "\": No such file or directory");
    }
}

TEST_F(XlsExporterTest, MoreColumnsThanASheetHoldsAreRefused) {
    const MemoryRows rows(std::vector<std::string>(257, "C"), {});
    const std::string path = (m_folder / "out.xls").string();
    try {
        XlsExporter().write({"Doc", "", {}, rows}, path);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(),
                  "Cannot write \"" + path + "\": the rows have 257 columns and a sheet holds 256");
    }
    // A refused export must not leave even an empty file behind.
    EXPECT_TRUE(fs::is_empty(m_folder));
}

// A failure of the rows' own source passes through untouched and leaves no file.
TEST_F(XlsExporterTest, AFailingSourceLeavesNoFile) {
    const GeneratedRows rows({"A"}, 100000, [](std::uint64_t row, std::vector<Cell>& cells) {
        // Row 90000 belongs to the second sheet, as the first ends with row 65534, so the failure
        // comes well into the export.
        if (row == 90000) {
            throw ReportError(7, "the query failed");
        }
        cells[0] = textCell(std::to_string(row));
    });
    const std::string path = (m_folder / "out.xls").string();
    EXPECT_THROW(XlsExporter().write({"Doc", "", {}, rows}, path), ReportError);
    EXPECT_TRUE(fs::is_empty(m_folder));
}

} // namespace
} // namespace vantrel::reportapp::local
