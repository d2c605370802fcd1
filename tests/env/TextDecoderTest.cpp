/*
 * Checks how TextDecoder turns the bytes of a named charset into UTF-8, how it finds the system's
 * charset, and how splitLines cuts text into lines. Bytes that cannot be decoded are replaced,
 * while an unknown charset name is refused at construction.
 */
#include "env/TextDecoder.h"

#include "env/TextLines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace vantrel::env {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // The old value is copied before setenv, which may invalidate the pointer from getenv. An
        // empty optional means the variable was not set, so the destructor removes it instead of
        // setting it to an empty text.
        if (const char* old = std::getenv(name))
            m_old = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name has to outlive the object, as a string literal does.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(TextDecoderTest, BytesThatAreNoTextBecomeReplacementCharacters) {
    TextDecoder utf8("UTF-8");
    EXPECT_EQ(utf8.toUtf8("caf\xc3\xa9"), "caf\u00e9");
    // The literals are split because a hex escape takes in every hex digit that follows: the b
    // after \xff would become part of it.
    EXPECT_EQ(utf8.toUtf8("a\xff"
                          "b\xc3"),
              "a\ufffd"
              "b\ufffd"); // stray byte, cut-off end
    // The length is given because a string made from the bare literal would stop at the zero byte,
    // which has to pass through unchanged.
    EXPECT_EQ(utf8.toUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
    EXPECT_EQ(utf8.toUtf8(""), "");

    TextDecoder latin1("ISO-8859-1");
    EXPECT_EQ(latin1.toUtf8("\xe9t\xe9"), "\u00e9t\u00e9");
    TextDecoder ascii("ANSI_X3.4-1968");
    EXPECT_EQ(ascii.toUtf8("\xe9t\xe9"), "\ufffdt\ufffd");
}

TEST(TextDecoderTest, LongInputIsConvertedWhole) {
    // Each byte E9 becomes two bytes in UTF-8, so 100000 bytes give 200000 and an output buffer of
    // the input's size would not be enough.
    const std::string bytes(100000, '\xe9');
    std::string expected;
    for (int i = 0; i < 100000; ++i)
        expected += "\u00e9";
    EXPECT_EQ(TextDecoder("ISO-8859-1").toUtf8(bytes), expected);
}

TEST(TextDecoderTest, AnUnknownCharsetIsRefused) {
    EXPECT_THROW(TextDecoder("NO-SUCH-CHARSET-42"), std::runtime_error);
}

TEST(TextDecoderTest, TheSystemCharsetFollowsTheEnvironmentsCtype) {
    {
        // LC_ALL overrides LC_CTYPE and LANG, so the result does not depend on the environment the
        // tests run in.
        ScopedEnv all("LC_ALL", "C.UTF-8");
        EXPECT_EQ(TextDecoder::systemCharset(), "UTF-8");
    }
    {
        ScopedEnv all("LC_ALL", "C");
        EXPECT_EQ(TextDecoder::systemCharset(), "ANSI_X3.4-1968");
    }
    {
        ScopedEnv all("LC_ALL", "xx_NOWHERE.NOCHARSET"); // not installed: the C locale
        EXPECT_EQ(TextDecoder::systemCharset(), "ANSI_X3.4-1968");
    }
}

TEST(TextLinesTest, SplitsAtLineFeedsAndDropsACarriageReturnBeforeOne) {
    EXPECT_THAT(splitLines(""), IsEmpty());
    EXPECT_THAT(splitLines("a"), ElementsAre("a"));
    EXPECT_THAT(splitLines("a\n"), ElementsAre("a"));
    // The last line shows that a carriage return at the very end of the text is dropped even
    // without a line feed.
    EXPECT_THAT(splitLines("a\r\n\nb\r"), ElementsAre("a", "", "b"));
    EXPECT_THAT(splitLines("\n"), ElementsAre(""));
    EXPECT_THAT(splitLines("a\rb\n"), ElementsAre("a\rb"));
}

} // namespace
} // namespace vantrel::env
