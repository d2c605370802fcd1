#include "log/Utf8Decoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel::log {
namespace {

struct Decoded {
    std::vector<char32_t> characters;
    std::vector<std::size_t> starts;
};

Decoded decodeAll(std::string_view text) {
    Decoded decoded;
    for (std::size_t at = 0; at < text.size();) {
        decoded.starts.push_back(at);
        decoded.characters.push_back(decodeUtf8(text, at));
    }
    return decoded;
}

// Malformed input gives U+FFFD and never swallows the byte after a cut sequence, so a
// caller cutting text by characters never splits a valid one.
TEST(Utf8DecodingTest, DecodesValidSequencesAndReplacesMalformedOnes) {
    struct Case {
        std::string text;
        std::vector<char32_t> characters;
        std::vector<std::size_t> starts;
    };
    const Case cases[] = {
        {"a\xC3\xA9\xE2\x9C\x93\xF0\x9F\x98\x80", {U'a', U'é', U'✓', U'\U0001F600'}, {0, 1, 3, 6}},
        {"\xE2\x9C", {0xFFFD, 0xFFFD}, {0, 1}}, // cut at the end
        {"\xC3"
         "a",
         {0xFFFD, U'a'},
         {0, 1}},                               // lead without its continuation
        {"\x80\xFF", {0xFFFD, 0xFFFD}, {0, 1}}, // no lead at all
        {"\xC0\xAF", {0xFFFD}, {0}},            // overlong "/"
        {"\xED\xA0\x80", {0xFFFD}, {0}},        // a surrogate
        {"\xF4\x90\x80\x80", {0xFFFD}, {0}},    // past U+10FFFF
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Decoded decoded = decodeAll(c.text);
        EXPECT_EQ(decoded.characters, c.characters);
        EXPECT_EQ(decoded.starts, c.starts);
    }
}

} // namespace
} // namespace vantrel::log
