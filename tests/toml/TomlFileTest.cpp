/*
 * Checks that TomlFile::read returns a file's bytes unchanged up to the size limit and otherwise
 * throws an error with the right cause. Each test works in a temporary folder that the fixture
 * creates and removes.
 */
#include "toml/TomlFile.h"
#include "toml/TomlBounds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace vantrel::tomltext {
namespace {

namespace fs = std::filesystem;

class TomlFileTest : public ::testing::Test {
protected:
    TomlFileTest() {
        std::random_device random;
        m_folder = fs::temp_directory_path() / ("vantrel-toml-" + std::to_string(random()));
        fs::create_directories(m_folder);
    }
    ~TomlFileTest() override {
        // The overload with an error code does not throw, which a destructor must not do.
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    std::string write(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before the path is returned. Binary mode keeps "\r\n" as written.
        std::ofstream(m_folder / name, std::ios::binary) << bytes;
        return (m_folder / name).string();
    }
    static TomlReadError::Cause causeOf(const std::string& path) {
        try {
            TomlFile::read(path);
        } catch (const TomlReadError& error) {
            return error.cause();
        }
        // Fails the test even where Unreadable is the expected cause, so the value returned below
        // cannot hide a successful read.
        ADD_FAILURE() << path << " was read";
        return TomlReadError::Cause::Unreadable;
    }

    fs::path m_folder;
};

TEST_F(TomlFileTest, ReadsAFileWithinTheBoundWhole) {
    // The first line is 7 bytes, so the text is exactly kMaxBytes long.
    const std::string text = "a = 1\r\n" + std::string(TomlBounds::kMaxBytes - 7, '#');
    EXPECT_EQ(TomlFile::read(write("whole.toml", text)), text);
    EXPECT_EQ(TomlFile::read(write("empty.toml", "")), "");
}

TEST_F(TomlFileTest, RefusesAFolderABigFileAndAMissingOne) {
    EXPECT_EQ(causeOf(m_folder.string()), TomlReadError::Cause::Folder);
    EXPECT_EQ(causeOf(write("big.toml", std::string(TomlBounds::kMaxBytes + 1, '#'))),
              TomlReadError::Cause::TooLarge);
    EXPECT_EQ(causeOf((m_folder / "missing.toml").string()), TomlReadError::Cause::Unreadable);
}

// A device has no size to check up front; reading stops just past the bound.
TEST_F(TomlFileTest, StopsReadingAFileWithoutASizePastTheBound) {
    if (!fs::exists("/dev/zero"))
        GTEST_SKIP() << "no /dev/zero here";
    EXPECT_EQ(causeOf("/dev/zero"), TomlReadError::Cause::TooLarge);
}

} // namespace
} // namespace vantrel::tomltext
