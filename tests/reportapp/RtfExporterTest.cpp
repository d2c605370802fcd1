#include "EngineFixture.h"

#include "reportapp/local/RtfExporter.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace vantrel::testing {
namespace {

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
    {"Zürich", "Z{\\u252?}rich"},
    {"€5", "{\\u8364?}5"},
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

    std::string m_rtf;
};

TEST_F(RtfExporterTest, WritesTitlePromptsAndATableWithABoldRepeatedHeader) {
    EXPECT_EQ(m_rtf.rfind("{\\rtf1\\ansi", 0), 0u);
    EXPECT_TRUE(groupsBalance(m_rtf));
    EXPECT_THAT(m_rtf, HasSubstr("\\b\\fs32 Sales \\{by\\} region\\par}"));
    EXPECT_THAT(m_rtf, HasSubstr("Enter region: {\\b South}\\par"));
    EXPECT_THAT(m_rtf, Not(HasSubstr("hidden")));
    EXPECT_EQ(count(m_rtf, "\\trowd"), 4u); // the header and three rows
    EXPECT_EQ(count(m_rtf, "\\trhdr"), 1u);
    EXPECT_EQ(count(m_rtf, "\\row"), 4u);
    EXPECT_EQ(count(m_rtf, "\\cell") - count(m_rtf, "\\cellx"), 16u);
    EXPECT_THAT(m_rtf, HasSubstr("\\pard\\intbl{\\b region}\\cell{\\b product}\\cell{\\b amount}"
                                 "\\cell{\\b note}\\cell\\row"));
    EXPECT_THAT(m_rtf, HasSubstr("\\ql East\\cell\\ql Gizmo\\cell\\qr -3.25\\cell\\ql "
                                 "Z{\\u252?}rich {\\u8364?} {\\u-10179?\\u-8704?}\\cell\\row"));
}

TEST_F(RtfExporterTest, ReadsBackWithAnRtfReader) {
    if (std::system("command -v unrtf >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "unrtf is not installed";
    const std::string command = "unrtf --text '" + at("Sales.rtf") + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string text;
    char buffer[4096];
    while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe.get()))
        text.append(buffer, got);
    EXPECT_THAT(text, HasSubstr("Sales {by} region"));
    EXPECT_THAT(text, HasSubstr("Enter region: South"));
    EXPECT_THAT(text, HasSubstr("region\tproduct\tamount\tnote"));
    EXPECT_THAT(text, HasSubstr("North\tWidget\t1250.5\t"));
    EXPECT_THAT(text, HasSubstr("North\tGadget\t0.1\ttab"));
    EXPECT_THAT(text, HasSubstr("East\tGizmo\t-3.25\tZ?rich"));
}

} // namespace
} // namespace vantrel::testing
