/*
 * Checks how XlsSheetNames turns a document name into sheet names. Each call of next on one object
 * gives the name of a further sheet, so the table lists the first two results for each document,
 * and a last test draws 120 names from one object.
 */
#include "reportapp/local/XlsSheetNames.h"

#include <gtest/gtest.h>

namespace vantrel::reportapp::local {
namespace {

struct NameCase {
    const char* document;
    const char16_t* first;
    const char16_t* second;
};

// A name has at most 31 UTF-16 units, number included: " (2)" takes 4, so 27 remain of the
// document's name. An apostrophe is replaced only at either end, which is why the closing one
// survives in _Quoted' (2), where it is no longer last.
const NameCase kNameCases[] = {
    {"Sales", u"Sales", u"Sales (2)"},
    {"Q1/Q2: [North]*?\\x", u"Q1_Q2_ _North____x", u"Q1_Q2_ _North____x (2)"},
    {"", u"Sheet1", u"Sheet1 (2)"},
    {"::", u"__", u"__ (2)"},
    {"'Quoted'", u"_Quoted_", u"_Quoted' (2)"},
    {"R100000", u"R100000", u"R100000 (2)"},
    {"Monthly revenue by region and product", u"Monthly revenue by region and p",
     u"Monthly revenue by region a (2)"},
    // A plain cut of the second name would repeat the first.
    {"Revenue per region and quar (2)", u"Revenue per region and quar (2)",
     u"Revenue per region and quar (3)"},
    {"Umsätze München € 東京", u"Umsätze München € 東京", u"Umsätze München € 東京 (2)"},
    // The emoji needs two UTF-16 units, which would end past the 31st.
    {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa😀", u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
     u"aaaaaaaaaaaaaaaaaaaaaaaaaaa (2)"},
};

class XlsSheetNamesTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(XlsSheetNamesTest, CleansCutsAndNumbers) {
    XlsSheetNames names(GetParam().document);
    EXPECT_EQ(names.next(), GetParam().first);
    EXPECT_EQ(names.next(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Cases, XlsSheetNamesTest, ::testing::ValuesIn(kNameCases));

TEST(XlsSheetNames, ManySheetsStayUniqueAndShort) {
    XlsSheetNames names(std::string(40, 'n'));
    std::vector<std::u16string> seen;
    for (int i = 0; i < 120; ++i) {
        const std::u16string name = names.next();
        EXPECT_LE(name.size(), XlsSheetNames::kMaxUnits);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), name), 0);
        seen.push_back(name);
    }
    // The hundredth name: " (100)" takes 6 of the 31 units and leaves 25 letters.
    EXPECT_EQ(seen[99], std::u16string(25, u'n') + u" (100)");
}

} // namespace
} // namespace vantrel::reportapp::local
