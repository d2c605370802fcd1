/*
 * Checks SystemConnectionFolder against real files: decoding into UTF-8 lines, listing a folder,
 * and errors that name the path. The tests write raw bytes through TempFolder, then read them back
 * with a reader that uses a named charset or, by default, the ANSI code page.
 */
#include "TempFolder.h"

#include "env/SystemConnectionFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

namespace vantrel::windows_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

TEST(ConnectionFolderWindowsTest, ReadsLinesAsTextInTheAnsiCodePage) {
    if (GetACP() != 1252)
        GTEST_SKIP() << "the ANSI code page here is " << GetACP() << ", not 1252";
    TempFolder folder;
    // Byte E9 is é in code page 1252 and must come back as the UTF-8 bytes C3 A9. The blank line
    // counts as an empty string, and the last line counts without a line end.
    folder.write("cms.key", "first line\r\nconnection.common.config_name=Caf\xE9\r\n\r\nlast");
    env::SystemConnectionFolder reader;

    EXPECT_EQ(reader.charset(), "CP1252");
    EXPECT_THAT(reader.readLines(folder.file("cms.key")),
                ElementsAre("first line", "connection.common.config_name=Caf\xC3\xA9", "", "last"));
}

TEST(ConnectionFolderWindowsTest, ReadsInANamedCharset) {
    TempFolder folder;
    // The closing newline must not add an empty third line.
    folder.write("utf8.key", "caf\xC3\xA9\nna\xC3\xAFve\n");
    folder.write("latin.key", "caf\xE9\n");

    EXPECT_THAT(env::SystemConnectionFolder("UTF-8").readLines(folder.file("utf8.key")),
                ElementsAre("caf\xC3\xA9", "na\xC3\xAFve"));
    EXPECT_THAT(env::SystemConnectionFolder("ISO-8859-1").readLines(folder.file("latin.key")),
                ElementsAre("caf\xC3\xA9"));
    EXPECT_THROW(env::SystemConnectionFolder("KLINGON"), std::invalid_argument);
}

TEST(ConnectionFolderWindowsTest, ListsOnlyTheFilesDirectlyInTheFolder) {
    TempFolder folder;
    folder.write("b.key", "");
    folder.write("A.key", "x");
    std::filesystem::create_directory(folder.path() / "sub");
    folder.write("sub\\c.key", "");
    env::SystemConnectionFolder reader;

    // The last character of file("") is cut off so that root ends without a separator and the
    // expected paths add just one.
    const std::string path = folder.file("");
    const std::string root = path.substr(0, path.size() - 1);
    // The order of the listing is left open; neither sub nor sub\c.key may appear.
    EXPECT_THAT(reader.listFiles(root), UnorderedElementsAre(root + "\\b.key", root + "\\A.key"));
    EXPECT_TRUE(reader.readLines(folder.file("b.key")).empty());
}

TEST(ConnectionFolderWindowsTest, AMissingFolderOrFileIsAnErrorNamingIt) {
    TempFolder folder;
    env::SystemConnectionFolder reader;
    try {
        reader.listFiles(folder.file("missing"));
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr(folder.file("missing")));
    }
    try {
        reader.readLines(folder.file("missing.key"));
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr(folder.file("missing.key")));
    }
}

} // namespace
} // namespace vantrel::windows_test
