#include "EngineFixture.h"

#include "reportapp/local/RtfExporter.h"
#include "support/MemoryRows.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::testing {
namespace {

using reportapp::local::Cell;
using reportapp::local::ResultRows;
using reportapp::local::RtfExporter;
using ::testing::HasSubstr;

struct EscapeCase {
    const char* utf8;
    const char* rtf;
};

const EscapeCase kEscapeCases[] = {
    {"plain text 123", "plain text 123"},
    {"a\\b{c}d", "a\\\\b\\{c\\}d"},
    {"tab\there", "tab\\tab here"},
    {"one\r\ntwo\nthree\rfour", "one\\line two\\line three\\line four"},
    {"bell\a", "bell "},
    // Characters of the code page as one byte each, needing no group.
    {"Zürich", "Z\\'fcrich"},
    {"€5 Œ ÿ", "\\'805 \\'8c \\'ff"},
    {"Ωü€", "{\\u937?}\\'fc\\'80"},
    {"\xC2\x81", "{\\u129?}"},        // a control character of Latin-1 is none of the code page's
    {"\xEE\x80\x80", "{\\u-8192?}"},  // U+E000: above 32767, so negative
    {"😀!", "{\\u-10179?\\u-8704?}!"}, // U+1F600 as a surrogate pair
    {"Ωμ", "{\\u937?\\u956?}"},       // one group for a run of escapes
    {"bad\xC3(", "bad{\\u-3?}("},     // a broken sequence is U+FFFD
    {"\xED\xA0\x80", "{\\u-3?}"},     // an encoded surrogate is no character
};

TEST(RtfExporterText, EscapesControlCharactersAndEverythingBeyondAscii) {
    for (const EscapeCase& c : kEscapeCases) {
        std::string out;
        RtfExporter::appendText(out, c.utf8);
        EXPECT_EQ(out, c.rtf) << c.utf8;
    }
}

// Checks that every group of an RTF document closes, ignoring escaped braces.
bool groupsBalance(const std::string& rtf) {
    int depth = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\')
            ++i;
        else if (rtf[i] == '{')
            ++depth;
        else if (rtf[i] == '}' && --depth < 0)
            return false;
    }
    return depth == 0;
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// What an installed reader makes of a file, or nothing when the reader is missing.
std::optional<std::string> readBack(const std::string& options, const std::string& path) {
    if (std::system("command -v unrtf >/dev/null 2>&1") != 0)
        return std::nullopt;
    const std::string command = "unrtf " + options + " '" + path + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return std::nullopt;
    std::string text;
    char buffer[4096];
    while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe.get()))
        text.append(buffer, got);
    return text;
}

// The right edges (\cellx) of the first row definition after `from`.
std::vector<int> cellEdges(const std::string& rtf, std::size_t from = 0) {
    const std::size_t start = rtf.find("\\trowd", from);
    const std::size_t end = rtf.find('\n', start);
    std::vector<int> edges;
    for (std::size_t at = rtf.find("\\cellx", start); at < end; at = rtf.find("\\cellx", at + 1))
        edges.push_back(std::stoi(rtf.substr(at + 6)));
    return edges;
}

class RtfExporterTest : public EngineFixture {
protected:
    void SetUp() override {
        salesDatabase();
        write("Sales.rep", R"(
title = "Sales {by} region"
database = "sales.db"
query = "SELECT region, product, amount, note FROM sales WHERE region <> :region"
[[variables]]
name = "Enter region:"
value = "South"
prompt = true
param = "region"
[[variables]]
name = "Year"
value = "2024"
prompt = true
[[variables]]
name = "hidden"
value = "x"
prompt = false
)");
        auto document = open("Sales.rep");
        document->refreshDocument();
        std::string path = at("Sales.rtf");
        document->exportAsRtf(path);
        m_rtf = read("Sales.rtf");
    }

    // Exports generated rows straight to a file of the fixture and answers its text.
    std::string exportRows(const ResultRows& rows, const std::string& name) {
        RtfExporter().write({"Doc", "Rows", {}, rows, {}, "2001-02-03 04:05"}, at(name));
        return read(name);
    }

    std::string m_rtf;
};

TEST_F(RtfExporterTest, WritesTitlePromptsFooterAndATableLikeThePdf) {
    EXPECT_EQ(m_rtf.rfind("{\\rtf1\\ansi", 0), 0u);
    EXPECT_TRUE(groupsBalance(m_rtf));
    // The title and the prompts stand in a table of one column as wide as the line, so that
    // no paragraph comes before the first table.
    const std::string line = "\\trowd\\cellx10466\n\\pard\\intbl";
    EXPECT_THAT(m_rtf,
                HasSubstr(line + "\\sa160{\\b\\fs32 Sales \\{by\\} region}\\cell\\row\n" + line +
                          "\\sa80{\\fs18{\\b Enter region:} South}\\cell\\row\n" + line +
                          "\\sa80{\\fs18{\\b Year:} 2024}\\cell\\row\n{\\pard\\sa120\\par}\n"));
    const std::size_t body = m_rtf.find("\\par}\n", m_rtf.find("{\\footer")) + 6;
    EXPECT_EQ(m_rtf.substr(body, line.size()), line);
    // Cells take the document's font and size, so their text carries no formatting.
    EXPECT_THAT(m_rtf, HasSubstr("{\\*\\defchp\\f0\\fs16}{\\stylesheet{\\ql\\f0\\fs16 Normal;}}"));
    EXPECT_EQ(count(m_rtf, "\\fs16"), 3u); // the defaults, the style and the footer
    EXPECT_EQ(count(m_rtf, "\\f0"), 4u);   // the same and the font table
    EXPECT_THAT(m_rtf, Not(HasSubstr("hidden")));
    EXPECT_THAT(m_rtf, HasSubstr(std::string("{\\footer") +
                                 "\\pard\\plain\\f0\\fs16\\tqc\\tx5233 " + kRunDateTime +
                                 "\\tab Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} of "
                                 "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}\\par}"));
    EXPECT_EQ(count(m_rtf, "\\trowd"), 3u + 4u); // the title's table, the header and three rows
    EXPECT_EQ(count(m_rtf, "\\trhdr"), 1u);
    // Only the header row is shaded and ruled, as in the PDF.
    EXPECT_EQ(count(m_rtf, "\\clcbpat1\\clbrdrb\\brdrs\\brdrw10\\cellx"), 4u);
    EXPECT_EQ(count(m_rtf, "\\clbrdr"), 4u);
    EXPECT_EQ(count(m_rtf, "\\row"), 3u + 4u);
    EXPECT_EQ(count(m_rtf, "\\cell") - count(m_rtf, "\\cellx"), 3u + 16u);
    EXPECT_THAT(m_rtf, HasSubstr("\\pard\\intbl\\ql{\\b region}\\cell\\ql{\\b product}\\cell"
                                 "\\qr{\\b amount}\\cell\\ql{\\b note}\\cell\\row"));
    // An alignment is written where it changes from the cell before, as a paragraph keeps it.
    EXPECT_THAT(m_rtf, HasSubstr("\\pard\\intbl East\\cell Gizmo\\cell\\qr -3.25\\cell\\ql "
                                 "Z\\'fcrich \\'80 {\\u-10179?\\u-8704?}\\cell\\row"));
    EXPECT_THAT(m_rtf, Not(HasSubstr("No rows.")));
}

TEST_F(RtfExporterTest, ReadsBackWithAnRtfReader) {
    const auto text = readBack("--text", at("Sales.rtf"));
    if (!text)
        GTEST_SKIP() << "unrtf is not installed";
    EXPECT_THAT(*text, HasSubstr("Sales {by} region"));
    EXPECT_THAT(*text, HasSubstr("Enter region: South"));
    EXPECT_THAT(*text, HasSubstr("region\tproduct\tamount\tnote"));
    EXPECT_THAT(*text, HasSubstr("North\tWidget\t1250.5\t"));
    EXPECT_THAT(*text, HasSubstr("North\tGadget\t0.1\ttab"));
    EXPECT_THAT(*text, HasSubstr("East\tGizmo\t-3.25\tZ"));
    const auto html = readBack("--html", at("Sales.rtf"));
    ASSERT_TRUE(html);
    EXPECT_THAT(*html, HasSubstr("<td>Z&uuml;rich &euro; &#55357;&#56832;</td>"));
}

// A word processor's cost grows with the square of one table's rows, so long results go out
// as tables of 250 rows, each led by the header row marked as such.
TEST_F(RtfExporterTest, SplitsLongResultsIntoTablesLedByTheHeaderRow) {
    const support::GeneratedRows rows(
        {"id", "item", "region", "day", "units", "amount"}, 2345,
        [](std::uint64_t row, std::vector<Cell>& cells) {
            cells = {support::integerCell(static_cast<std::int64_t>(100000 + row)),
                     support::textCell("Item " + std::to_string(row % 997)),
                     support::textCell("S\xC3\xBC"
                                       "dwest"),
                     support::textCell("2024-01-01"),
                     support::integerCell(static_cast<std::int64_t>(row % 100)),
                     support::realCell(12345.67, "12345.67")};
        });
    const std::string rtf = exportRows(rows, "Long.rtf");

    EXPECT_TRUE(groupsBalance(rtf));
    EXPECT_EQ(count(rtf, "\\trowd"), 1u + 2345u + 10u); // the title, the rows, the headers
    // A paragraph outside the table ends each table before the next header row.
    EXPECT_EQ(count(rtf, "\\trhdr"), 10u);
    EXPECT_EQ(count(rtf, "\\cell\\row\n{\\pard\\fs2\\par}\n\\trowd\\trgaph60\\trhdr"), 9u);
    EXPECT_THAT(rtf,
                HasSubstr("\n\\pard\\intbl\\qr 100001\\cell\\ql Item 1\\cell S\\'fcdwest\\cell "
                          "2024-01-01\\cell\\qr 1\\cell 12345.67\\cell\\row\n"));
    // Row definitions of six columns stay small.
    for (std::size_t at = rtf.find("\\trowd"); at != std::string::npos;
         at = rtf.find("\\trowd", at + 1))
        ASSERT_LE(rtf.find('\n', at) - at, 300u);

    const auto text = readBack("--text", at("Long.rtf"));
    if (!text)
        GTEST_SKIP() << "unrtf is not installed";
    std::vector<std::size_t> headers;
    for (std::size_t at = text->find("id\titem\tregion\tday\tunits\tamount\n");
         at != std::string::npos; at = text->find("id\titem\tregion", at + 1))
        headers.push_back(at);
    ASSERT_EQ(headers.size(), 10u);
    for (std::uint64_t row = 0; row < 2345; ++row) {
        const std::size_t at = text->find("\t" + std::to_string(100000 + row) + "\tItem ");
        ASSERT_NE(at, std::string::npos) << row;
        ASSERT_EQ(text->find("\t" + std::to_string(100000 + row) + "\tItem ", at + 1),
                  std::string::npos)
            << row;
        // The header stands before rows 0, 250, 500... and after the row before them.
        if (row % 250 == 0) {
            EXPECT_LT(headers[row / 250], at) << row;
            if (row > 0) {
                EXPECT_GT(headers[row / 250],
                          text->find("\t" + std::to_string(100000 + row - 1) + "\tItem "))
                    << row;
            }
        }
    }
}

struct WidthCase {
    const char* name;
    std::vector<std::string> columns;
    std::vector<std::string> cells;
    bool landscape;
    int sharing; // the column that takes what the others leave, or -1
};

// Columns are as wide as their longest text, header included; the narrow ones keep that width
// while a wide one takes the rest of the line, as in the PDF.
TEST_F(RtfExporterTest, SizesColumnsFromTheirContent) {
    const WidthCase cases[] = {
        {"a word that must not break", {"Id", "Category", "Note"}, {"7", "A", "short"}, false, -1},
        {"a long text takes the rest",
         {"Id", "Name", "Text"},
         {"123456", "Widget", std::string(300, 'w')},
         false,
         2},
        {"many columns turn the page",
         {"C0", "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9"},
         std::vector<std::string>(10, "value-1234"),
         true,
         -1},
    };
    for (const WidthCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Cell> row;
        for (const std::string& text : c.cells)
            row.push_back(support::textCell(text));
        const std::string rtf = exportRows(support::MemoryRows(c.columns, {row}), "Widths.rtf");
        const int line = c.landscape ? 16838 - 1440 : 11906 - 1440;
        EXPECT_EQ(cellEdges(rtf), std::vector<int>{line}) << "the title as wide as the line";
        const std::size_t header = rtf.rfind("\\trowd", rtf.find("\\trhdr"));
        const std::vector<int> edges = cellEdges(rtf, header);
        ASSERT_EQ(edges.size(), c.columns.size());
        EXPECT_EQ(rtf.find("\\landscape") != std::string::npos, c.landscape);
        EXPECT_EQ(cellEdges(rtf, header + 1), edges) << "same edges in every row";
        for (std::size_t i = 0; i < edges.size(); ++i) {
            const int width = edges[i] - (i ? edges[i - 1] : 0);
            if (static_cast<int>(i) == c.sharing) {
                EXPECT_EQ(edges.back(), line);
                continue;
            }
            // In 8-point type a character takes at most 0.65 em (104 twips), 0.75 em in the
            // bold header, besides the gaps of 60 twips either side.
            const auto chars = static_cast<int>(c.cells[i].size());
            const auto headerChars = static_cast<int>(c.columns[i].size());
            EXPECT_GE(width, std::max(chars * 104, headerChars * 120) + 120) << i;
            EXPECT_LE(width, std::max(chars * 104, headerChars * 120) + 121) << i;
        }
    }
}

TEST_F(RtfExporterTest, AnEmptyResultSaysSoUnderTheHeader) {
    const std::string rtf = exportRows(support::MemoryRows({"Region", "Total"}, {}), "Empty.rtf");
    EXPECT_EQ(count(rtf, "\\trhdr"), 1u);
    EXPECT_EQ(count(rtf, "\\row"), 2u); // the title and the header
    const auto text = readBack("--text", at("Empty.rtf"));
    if (!text)
        GTEST_SKIP() << "unrtf is not installed";
    EXPECT_THAT(*text, HasSubstr("Region\tTotal"));
    EXPECT_THAT(*text, HasSubstr("No rows."));
}

} // namespace
} // namespace vantrel::testing
