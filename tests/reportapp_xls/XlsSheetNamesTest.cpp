#include "reportapp/local/XlsSheetNames.h"

#include <gtest/gtest.h>

namespace vantrel::reportapp::local {
namespace {

struct NameCase {
    const char* document;
    const char16_t* first;
    const char16_t* second;
};

const NameCase kNameCases[] = {
    {"Sales", u"Sales", u"Sales2"},
    {"Q1/Q2: [North]*?\\x", u"Q1_Q2_ _North____x", u"Q1_Q2_ _North____x2"},
    {"", u"Sheet1", u"Sheet2"},
    {"::", u"__", u"__2"},
    {"'Quoted'", u"_Quoted_", u"_Quoted'2"},
    {"Monthly revenue by region and product", u"Monthly revenue by region and p",
     u"Monthly revenue by region and 2"},
    // A plain cut of the second name would repeat the first.
    {"Revenue per region and quarter2", u"Revenue per region and quarter2",
     u"Revenue per region and quarter3"},
    {"Umsätze München € 東京", u"Umsätze München € 東京", u"Umsätze München € 東京2"},
    // The emoji needs two UTF-16 units, which would end past the 31st.
    {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa😀", u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
     u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa2"},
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
    EXPECT_EQ(seen[99], std::u16string(28, u'n') + u"100");
}

} // namespace
} // namespace vantrel::reportapp::local
