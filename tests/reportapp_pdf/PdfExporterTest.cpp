/*
 * Exports small tables to PDF and judges each file from outside, by running pdftotext, pdfinfo and
 * pdffonts through the shell. The fixture gives each test a temporary directory; most tests build
 * rows from the cell helpers, write them with exportPdf and read the result back as page texts or
 * as words with their boxes. Page texts show what was printed and in which order, while the boxes
 * show alignment, order of columns and whether a value was cut. The tools have to be installed, as
 * no test skips itself when one is missing.
 */
#include "reportapp/local/PdfExporter.h"
#include "support/MemoryRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vantrel::reportapp::local;
using ::testing::HasSubstr;

// Fontconfig keeps caches for the life of the process, which LeakSanitizer would report.
extern "C" const char* __lsan_default_suppressions() {
    // Leaks are hidden only where the library appears in their stack, so one in the exporter alone
    // is still reported.
    return "leak:libfontconfig.so\n";
}

namespace {

using TableRows = vantrel::support::MemoryRows;

// Fixed, so that the footer can be matched word for word. The test of the empty result spells the
// same value out in its pattern, so the two have to change together.
constexpr const char* kRunDateTime = "2001-02-03 04:05";

Cell text(std::string value) {
    return {Cell::Type::Text, 0, 0.0, std::move(value)};
}
Cell integer(std::int64_t value) {
    return {Cell::Type::Integer, value, 0.0, std::to_string(value)};
}
// The shown text is given apart from the value, so that a test can pass a long form such as
// 2.6666666666666665 and check that it is not what gets printed.
Cell real(double value, std::string shown) {
    return {Cell::Type::Real, 0, value, std::move(shown)};
}

// Answers what the command writes to standard output. Only a pipe that cannot be opened throws:
// the exit status is dropped, so a tool that fails or is missing shows up as empty or unexpected
// text in the caller's checks.
std::string run(const std::string& command) {
    std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), &pclose);
    if (!pipe) {
        throw std::runtime_error("cannot run " + command);
    }
    std::string out;
    char buffer[4096];
    // A short read is no reason to stop; only a count of zero, at the end of the output, ends the
    // loop.
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) {
        out.append(buffer, n);
    }
    return out;
}

// The text of each page as pdftotext lays it out.
std::vector<std::string> pdfPages(const std::string& path) {
    std::string text = run("pdftotext -layout -enc UTF-8 '" + path + "' - 2>&1");
    std::vector<std::string> pages;
    std::size_t start = 0;
    // pdftotext ends every page with a form feed, so "a\fb\f" gives the pages "a" and "b". Text
    // after the last form feed is dropped, and a bare error message therefore gives no pages,
    // which the callers' checks of size or at(0) catch.
    for (std::size_t end; (end = text.find('\f', start)) != std::string::npos; start = end + 1) {
        pages.push_back(text.substr(start, end - start));
    }
    return pages;
}

// Positions are in points from the top left corner of the page, so a larger top is further down.
// The page itself is not recorded, so tops compare sensibly only between words of one page.
struct Word {
    double left;
    double top;
    double right;
    std::string text;
};

// Every word that pdftotext finds, with the box its glyphs cover.
std::vector<Word> pdfWords(const std::string& path) {
    std::string html = run("pdftotext -bbox '" + path + "' -");
    // The lower edge is matched but not captured, which makes the text the fourth group. That text
    // stays as it stands in the HTML, with entities such as &amp; not decoded.
    std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" )re"
                    R"re(yMax="[0-9.]+">([^<]*)</word>)re");
    std::vector<Word> words;
    // The iterator points into both html and word, so both are named variables that outlive the
    // loop rather than temporaries.
    for (std::sregex_iterator it(html.begin(), html.end(), word), end; it != end; ++it) {
        words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), (*it)[4]});
    }
    return words;
}

// Answers the first word that equals the text as a whole, so "No" does not match "Nothing". The
// reference points into the vector, which the caller must keep alive and unchanged. A missing word
// throws, which fails the test with the word's name.
const Word& find(const std::vector<Word>& words, const std::string& text) {
    auto it =
        std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.text == text; });
    if (it == words.end()) {
        throw std::runtime_error("no word " + text);
    }
    return *it;
}

class PdfExporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place, so the pattern has to be a writable string and
        // becomes the directory's path only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-pdf-XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Each call writes the same out.pdf, so a test that exports twice must read the first result
    // before the second call replaces it.
    std::string exportPdf(const std::string& title,
                          std::vector<std::pair<std::string, std::string>> prompts,
                          const TableRows& rows) {
        std::string path = (m_dir / "out.pdf").string();
        PdfExporter().write({"Doc", title, std::move(prompts), rows, {}, kRunDateTime}, path);
        return path;
    }

    std::filesystem::path m_dir;
};

// The longest number is formatted before the columns are sized, also past the first rows
// that size them, so no formatted number is cut; a real without a format shows 15 digits.
TEST_F(PdfExporterTest, ShowsDeclaredFormatsAndFifteenDigitsOfAReal) {
    // Row 205 alone holds the long number, and as an integer among reals, so both the late
    // position and the mixed types are covered: 1234567890 has to come out as 1,234,567,890.00.
    std::vector<std::vector<Cell>> data;
    for (int row = 0; row < 210; ++row) {
        data.push_back({row == 205 ? integer(1234567890) : real(1.5, "1.5"), real(0.256, "0.256"),
                        text("2024-01-05"), real(2.6666666666666665, "2.6666666666666665")});
    }
    TableRows rows({"Revenue", "Share", "Day", "Ratio"}, std::move(data));
    const std::string path = (m_dir / "out.pdf").string();
    // Three formats stand for four columns, which leaves Ratio without one and so subject to the
    // fifteen digits.
    PdfExporter().write({"Doc",
                         "Formats",
                         {},
                         rows,
                         {*ColumnFormat::parse("#,##0.00"), *ColumnFormat::parse("0.0%"),
                          *ColumnFormat::parse("dd/mm/yyyy")}},
                        path);
    std::string all;
    for (const std::string& page : pdfPages(path)) {
        all += page;
    }
    // The first string also proves the order of the cells and that 0.256 is shown as 25.6% and the
    // date turned round. The line break in the second proves that no digit follows the fifteenth.
    for (const char* shown : {" 1.50 25.6% 05/01/2024 ", " 2.66666666666667\n"}) {
        EXPECT_NE(all.find(shown), std::string::npos) << shown;
    }
    EXPECT_EQ(all.find("2.6666666666666665"), std::string::npos);
    // pdftotext reads a cut cell's whole text, so the cut shows in its width only.
    std::vector<Word> words = pdfWords(path);
    const Word& largest = find(words, "1,234,567,890.00");
    const Word& small = find(words, "1.50");
    // The long number has 12 digits and 4 marks, the short one 3 digits and 1 mark, so uncut it is
    // about four times as wide. The bound of 3.5 leaves room for rounding and still fails a cut
    // number.
    EXPECT_GT(largest.right - largest.left, 3.5 * (small.right - small.left));
    EXPECT_NEAR(largest.right, small.right, 0.5);
}

TEST_F(PdfExporterTest, ShowsTitlePromptsAndUnicodeCells) {
    // The last row holds a line break, which has to become a blank, and a byte that is not UTF-8,
    // around which the text must survive. The default cell in the row above stands for a missing
    // value in a column of numbers.
    TableRows rows({"City", "Country", "Amount", "Ratio"},
                   {{text("Zürich"), text("Schweiz"), integer(1200), real(0.25, "0.25")},
                    {text("東京"), text("日本"), integer(-35), real(1.5, "1.5")},
                    {text("Αθήνα"), text("Ελλάδα"), integer(7), Cell{}},
                    {text("line\nbreak"), text("bad \xff byte"), integer(0), real(2, "2.0")}});
    // One prompt name brings its own colon and the other does not; both have to be printed with
    // exactly one.
    std::string path =
        exportPdf("Sales by city", {{"Enter region:", "Ελλάδα"}, {"Year", "2024"}}, rows);

    std::vector<std::string> pages = pdfPages(path);
    ASSERT_EQ(pages.size(), 1u);
    const std::string& page = pages[0];
    EXPECT_THAT(page, HasSubstr("Sales by city"));
    EXPECT_THAT(page, HasSubstr("Enter region: Ελλάδα"));
    EXPECT_THAT(page, HasSubstr("Year: 2024"));
    for (const char* cell :
         {"City", "Country", "Amount", "Ratio", "Zürich", "Schweiz", "1200", "0.25", "東京", "日本",
          "-35", "1.5", "Αθήνα", "Ελλάδα", "line break", "bad", "byte"}) {
        EXPECT_THAT(page, HasSubstr(cell));
    }
    EXPECT_THAT(page, HasSubstr("Page 1 of 1"));

    std::vector<Word> words = pdfWords(path);
    // Numbers share their right edge whatever their length, and text shares its left edge even
    // where the scripts differ, within half a point.
    double right = find(words, "1200").right;
    for (const char* number : {"-35", "7", "0"}) {
        EXPECT_NEAR(find(words, number).right, right, 0.5) << number;
    }
    double left = find(words, "Zürich").left;
    for (const char* city : {"東京", "Αθήνα"}) {
        EXPECT_NEAR(find(words, city).left, left, 0.5) << city;
    }
}

// Counts overlapping matches too, as the search resumes one character after each hit: "aa" is
// found twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& needle) {
    std::size_t count = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos;
         at = text.find(needle, at + 1)) {
        ++count;
    }
    return count;
}

struct PagingCase {
    int prompts;
    int rows;
};
// The first case breaks pages inside a long table, the second puts many prompts ahead of a short
// one.
const PagingCase kPagingCases[] = {{0, 500}, {70, 60}};

TEST_F(PdfExporterTest, RepeatsHeaderAndNumbersEveryPage) {
    for (const PagingCase& paging : kPagingCases) {
        SCOPED_TRACE(std::to_string(paging.prompts) + " prompts");
        std::vector<std::pair<std::string, std::string>> prompts;
        for (int i = 0; i < paging.prompts; ++i) {
            prompts.emplace_back("Prompt " + std::to_string(i), "answer");
        }
        std::vector<std::vector<Cell>> data;
        for (int i = 0; i < paging.rows; ++i) {
            char name[16];
            // Padding to four digits keeps one name from being part of another: "row-1" would also
            // be counted inside "row-10".
            std::snprintf(name, sizeof name, "row-%04d", i);
            data.push_back({text(name), integer(i)});
        }
        TableRows rows({"Name", "Number"}, std::move(data));
        std::vector<std::string> pages = pdfPages(exportPdf("Long list", prompts, rows));

        ASSERT_GE(pages.size(), 2u);
        std::string all;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            SCOPED_TRACE("page " + std::to_string(i + 1));
            // A page that holds only prompts needs no column header, so the header is required
            // just where rows stand.
            if (pages[i].find("row-") != std::string::npos) {
                EXPECT_THAT(pages[i], HasSubstr("Name"));
                EXPECT_THAT(pages[i], HasSubstr("Number"));
            }
            // The closing line break pins the total: without it, "of 1" would also match a footer
            // that says "of 12".
            EXPECT_THAT(pages[i], ::testing::ContainsRegex(std::string(kRunDateTime) + " +Page " +
                                                           std::to_string(i + 1) + " of " +
                                                           std::to_string(pages.size()) + "\n"));
            all += pages[i];
        }
        for (int i = 0; i < paging.rows; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "row-%04d", i);
            // Exactly one match shows that a page break neither drops a row nor prints it twice.
            ASSERT_EQ(occurrences(all, name), 1u) << name;
        }
    }
}

TEST_F(PdfExporterTest, EmptyResultSaysSoUnderTheHeader) {
    TableRows rows({"Region", "Total"}, {});
    const std::string path = exportPdf("Nothing", {{"Year", "1999"}}, rows);
    std::vector<std::string> pages = pdfPages(path);

    ASSERT_EQ(pages.size(), 1u);
    EXPECT_THAT(pages[0], HasSubstr("Nothing"));
    EXPECT_THAT(pages[0], HasSubstr("Year: 1999"));
    EXPECT_THAT(pages[0], ::testing::ContainsRegex("Region +Total"));
    EXPECT_THAT(pages[0], ::testing::ContainsRegex("2001-02-03 04:05 +Page 1 of 1"));
    const std::vector<Word> words = pdfWords(path);
    // pdftotext splits the message at the blank, so its two words are looked up apart. They must
    // stand on one line, below the header, above the footer and at the left edge of the first
    // column.
    const Word& no = find(words, "No");
    EXPECT_GT(no.top, find(words, "Region").top);
    EXPECT_NEAR(no.left, find(words, "Region").left, 0.5);
    EXPECT_LT(no.top, find(words, "Page").top);
    EXPECT_EQ(find(words, "rows.").top, no.top);
}

TEST_F(PdfExporterTest, ManyColumnsTurnLandscapeAndLongCellsStayInTheirColumn) {
    std::vector<std::string> columns;
    std::vector<Cell> row;
    for (int i = 0; i < 12; ++i) {
        columns.push_back("Column" + std::to_string(i));
        row.push_back(text(i == 3 ? std::string(400, 'w') : "value-" + std::to_string(i)));
    }
    TableRows rows(columns, {row});
    std::string path = exportPdf("Wide", {}, rows);

    // These are the points of an A4 page on its side.
    EXPECT_THAT(run("pdfinfo '" + path + "'"), HasSubstr("841.89 x 595.276"));
    std::vector<Word> words = pdfWords(path);
    // The cells of the row are picked by their height on the page. Finding exactly twelve shows
    // that none was lost and that the 400 letters did not wrap or split into several words.
    double top = find(words, "value-0").top;
    std::vector<Word> cells;
    std::copy_if(words.begin(), words.end(), std::back_inserter(cells),
                 [&](const Word& w) { return std::abs(w.top - top) < 0.5; });
    ASSERT_EQ(cells.size(), 12u);
    std::sort(cells.begin(), cells.end(),
              [](const Word& a, const Word& b) { return a.left < b.left; });
    for (std::size_t i = 1; i < cells.size(); ++i) {
        EXPECT_LT(cells[i - 1].right, cells[i].left) << cells[i - 1].text;
    }
    // The header is checked as well as the neighbouring cell, since the long text must end before
    // the column and not just before the value in it.
    EXPECT_LT(cells[3].right, find(words, "Column4").left);
    EXPECT_LT(cells.back().right, 841.89);
}

// Plain cells are laid out from cached glyphs and the rest by pango: both must read back
// as written, and stay within their column behind an ellipsis that still copies as the whole
// text when they are too long for it.
TEST_F(PdfExporterTest, PlainAndShapedCellsReadBackAndEllipsizeAlike) {
    std::vector<std::string> columns;
    std::vector<Cell> plain;
    std::vector<Cell> shaped;
    for (int i = 0; i < 8; ++i) {
        columns.push_back("Column" + std::to_string(i));
    }
    // Each turn fills two columns, so the long cells of turn 1 land in Column2 and Column3. Their
    // right neighbours, used below, are therefore Column3 and Column4.
    for (int i = 0; i < 4; ++i) {
        plain.push_back(text(i == 1 ? std::string(300, 'x') : "Plain" + std::to_string(i)));
        plain.push_back(text(i == 1 ? std::string(300, 'y') : "Zürich" + std::to_string(i)));
        // The letters f, f and i may join into a ligature, and U+0301 is an accent drawn onto the
        // letter before it, so neither text is simply one glyph per character.
        shaped.push_back(text(i == 1 ? "office" + std::string(300, 'o') : "office"));
        shaped.push_back(text(i == 1 ? std::string(300, 'z') + "e\u0301" : "Cafe\u0301"));
    }
    TableRows rows(columns, {plain, shaped});
    std::string path = exportPdf("Both paths", {}, rows);

    std::string page = pdfPages(path).at(0);
    for (const char* cell : {"Plain0", "Zürich0", "office", "Cafe\u0301"}) {
        EXPECT_THAT(page, HasSubstr(cell));
    }
    // Each long cell, which reads back whole, and the header of the column to its right.
    struct Long {
        std::string start;
        std::string text;
        const char* next;
    };
    std::vector<Word> words = pdfWords(path);
    for (const Long& cell : {Long{"xxx", std::string(300, 'x'), "Column3"},
                             Long{"yyy", std::string(300, 'y'), "Column4"},
                             Long{"officeooo", "office" + std::string(300, 'o'), "Column3"},
                             Long{"zzz", std::string(300, 'z') + "e\u0301", "Column4"}}) {
        // The search goes by the start of the word, so that a wrongly shortened text is still
        // found and then reported by the comparison. "officeooo" keeps the short "office" cell
        // from matching.
        auto it = std::find_if(words.begin(), words.end(),
                               [&](const Word& w) { return w.text.rfind(cell.start, 0) == 0; });
        ASSERT_NE(it, words.end()) << cell.start;
        EXPECT_EQ(it->text, cell.text) << cell.start;
        EXPECT_LT(it->right, find(words, cell.next).left) << cell.start;
    }
}

// Plain text is written with codes of its own: every printable ASCII character (the string
// delimiters among them) and whole alphabets beyond it must read back as written, and every
// font must be embedded as a subset that maps back to text.
TEST_F(PdfExporterTest, PlainTextOfEveryAlphabetReadsBackFromEmbeddedSubsets) {
    // Builds the UTF-8 text of an inclusive range in one or two bytes per character, which holds
    // up to U+07FF. For U+00FC the shift gives 3 and the mask 0x3C, so the bytes are C3 BC.
    auto range = [](char32_t first, char32_t last) {
        std::string text;
        for (char32_t c = first; c <= last; ++c) {
            if (c < 0x80) {
                text += static_cast<char>(c);
            } else {
                text += static_cast<char>(0xC0 | c >> 6);
                text += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        return text;
    };
    // The Greek range is split because U+03A2 is not assigned to any character. The ASCII range
    // starts after the blank, so no cell contains one.
    const std::vector<std::string> cells = {range('!', '~'), range(0xC0, 0xFF),
                                            range(0x391, 0x3A1) + range(0x3A3, 0x3C9),
                                            range(0x410, 0x44F), range(0x100, 0x17F)};
    std::vector<std::vector<Cell>> table;
    for (const std::string& cell : cells) {
        table.push_back({text(cell)});
    }
    std::string path = exportPdf("Alphabets", {}, TableRows({"Text"}, std::move(table)));

    // A reader that had to repair the file would say so.
    EXPECT_EQ(run("pdftotext '" + path + "' /dev/null 2>&1"), "");
    std::string page = pdfPages(path).at(0);
    for (const std::string& cell : cells) {
        EXPECT_THAT(page, HasSubstr(cell));
    }
    std::string fonts = run("pdffonts '" + path + "'");
    std::istringstream lines(fonts);
    std::string line;
    int listed = 0;
    for (int number = 0; std::getline(lines, line); ++number) {
        // The first two lines of pdffonts are its headings. On the others, six capitals and a plus
        // mark a subset, and the three "yes" stand for embedded, subset and mapped to Unicode.
        if (number >= 2) {
            ++listed;
            EXPECT_THAT(line, ::testing::MatchesRegex(R"(^[A-Z]{6}\+\S+ .* yes +yes +yes .*)"));
        }
    }
    // Keeps the loop from passing on an empty listing.
    EXPECT_GE(listed, 2) << fonts;
}

// Columns are sized before most rows are drawn; a longer number further down must still show
// whole, not cut to "123…".
TEST_F(PdfExporterTest, ANumberLongerThanTheFirstRowsShowsWhole) {
    std::vector<std::vector<Cell>> table;
    for (int i = 0; i < 400; ++i)
        table.push_back(
            {text("Row " + std::to_string(i)), integer(i < 350 ? 7 : 1234567890123456)});
    const std::string path = exportPdf("Ids", {}, TableRows({"Name", "Id"}, std::move(table)));

    const std::vector<Word> words = pdfWords(path);
    const Word& shortest = find(words, "7");
    const Word& longest = find(words, "1234567890123456");
    // Sixteen digits are about sixteen times as wide as one, while "123…" would be about four
    // times, so 14 tells them apart. The shared right edge also shows that the 7 found is an Id
    // and not the one in "Row 7".
    EXPECT_GT(longest.right - longest.left, 14 * (shortest.right - shortest.left));
    EXPECT_NEAR(longest.right, shortest.right, 0.5);
}

TEST_F(PdfExporterTest, UnwritablePathOrFailedWriteNamesPathAndCause) {
    TableRows rows({"A"}, {{text("x")}});
    struct Case {
        std::string path;
        const char* cause;
    };
    // The two cases fail at different moments: the missing directory when the file is opened, and
    // /dev/full, which opens normally, only when data is written.
    const Case cases[] = {{(m_dir / "missing" / "out.pdf").string(), "No such file or directory"},
                          {"/dev/full", "No space left on device"}};
    for (const Case& failing : cases) {
        try {
            PdfExporter().write({"Doc", "T", {}, rows}, failing.path);
            ADD_FAILURE() << "no error for " << failing.path;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), "Cannot write \"" + failing.path + "\": " + failing.cause);
        }
    }
}

// The file handed over is written, read back and updated through its own handle, never by
// its path, which here cannot be opened at all.
TEST_F(PdfExporterTest, WritesTheFileItIsGivenWithoutOpeningItsPath) {
    TableRows rows({"Region", "Units"},
                   {{text("North"), integer(10)}, {text("Zürich"), integer(2)}});
    const std::string path = (m_dir / "opened.pdf").string();
    // The mode "w+b" allows reading as well as writing, which the exporter needs to read its own
    // output back through the handle. The path passed beside it lies in a directory that does not
    // exist, so an attempt to open it would fail.
    PdfExporter().writeOpened({"Doc", "Sales", {}, rows, {}, kRunDateTime},
                              FileHandle(std::fopen(path.c_str(), "w+b")),
                              (m_dir / "missing" / "out.pdf").string());
    // The file is read by another process right after the call, so buffered data has to be on its
    // way to the file by the time the call has returned.
    const std::vector<std::string> pages = pdfPages(path);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_THAT(pages[0], HasSubstr("Zürich"));
    EXPECT_THAT(pages[0], HasSubstr("Page 1 of 1"));
    // Exporting the same report by path has to give the same text on every page.
    EXPECT_EQ(pages, pdfPages(exportPdf("Sales", {}, rows)));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "missing"));
}

} // namespace
