/*
 * Runs GetCMS over small key files kept on disk and checks the value it takes from them. Each
 * table row names a file, the charset to read it in and the expected value. SystemConnectionFolder
 * turns the file into lines and GetCMS picks the value from those, so a row covers both steps.
 */
#include "env/Cms.h"

#include "env/SystemConnectionFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace vantrel::env {
namespace {

struct KeyFileCase {
    const char* file;
    const char* charset;
    const char* expected;
};

// The rows for latin1.txt differ only in the charset: a byte that the charset cannot decode
// becomes U+FFFD and the rest of the value survives.
const KeyFileCase kKeyFileCases[] = {
    {"second_line_key.txt", "UTF-8", "CMS_PROD"},
    {"further_equals.txt", "UTF-8", "CMS_A"},
    {"blanks_around.txt", "UTF-8", "  spaced value  "},
    {"other_case.txt", "UTF-8", ""},
    {"two_keys.txt", "UTF-8", "First"},
    {"empty.txt", "UTF-8", ""},
    {"no_key.txt", "UTF-8", ""},
    {"empty_value.txt", "UTF-8", ""},
    {"blank_before_key.txt", "UTF-8", "AfterBlank"},
    {"bare_key.txt", "UTF-8", "AfterBareKey"},
    {"bare_key_only.txt", "UTF-8", ""},
    {"crlf.txt", "UTF-8", "CMS_CRLF"},
    {"no_final_newline.txt", "UTF-8", "NoNewline"},
    {"latin1.txt", "ISO-8859-1", "Z\u00fcrich"},
    {"latin1.txt", "UTF-8", "Z\ufffdrich"},
    {"latin1.txt", "ANSI_X3.4-1968", "Z\ufffdrich"},
};

class GetCMSTest : public ::testing::TestWithParam<KeyFileCase> {};

TEST_P(GetCMSTest, GivesTheFirstKeyLinesValue) {
    const KeyFileCase& c = GetParam();
    SystemConnectionFolder folder(c.charset);
    const auto lines = folder.readLines(std::string(VANTREL_CMS_FIXTURES) + "/" + c.file);
    EXPECT_EQ(GetCMS(lines), c.expected) << c.file << " in " << c.charset;
}

// A test name may hold only letters, digits and underscores, so crlf.txt in UTF-8 becomes
// crlf_txt_UTF_8. The charset is part of it because names must be unique and latin1.txt occurs
// more than once.
std::string caseName(const ::testing::TestParamInfo<KeyFileCase>& info) {
    std::string name = std::string(info.param.file) + "_" + info.param.charset;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(KeyFiles, GetCMSTest, ::testing::ValuesIn(kKeyFileCases), caseName);

} // namespace
} // namespace vantrel::env
