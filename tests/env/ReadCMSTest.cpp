/*
 * Follows ReadCMS from the start of the report application to the list of CMS values, one entry
 * per connection file. The scripted world supplies the application and its USERPROFILE variable,
 * and the folder derived from that value is read through a ConnectionFolder: the real one over a
 * temp folder in the last test, a fake with fixed files in the others. Failures show as an empty
 * entry or an empty list, some with a message, and not as exceptions.
 */
#include "env/Cms.h"

#include "TempFolder.h"
#include "env/SystemConnectionFolder.h"
#include "support/ScriptedWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>

namespace vantrel::env {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using vantrel::support::ScriptedCall;
using vantrel::support::ScriptedFactory;
using vantrel::support::ScriptedWorld;
using vantrel::support::TempFolder;

// Built from the constant the code under test declares, so the test files keep matching if the key
// changes.
const std::string kKey = std::string(kCmsKey) + "=";

// A connection folder over fixed files in a fixed listing order; a file without lines
// cannot be read.
struct FakeConnectionFolder : ConnectionFolder {
    // A vector of pairs rather than a map, because the tests check the entries in listing order.
    // An empty optional is a file that fails to read; an empty vector would be a readable file
    // without lines.
    std::vector<std::pair<std::string, std::optional<std::vector<std::string>>>> files;
    // Records the folder before the listing can fail, so a refused attempt is seen as well.
    std::vector<std::string> listed;
    bool missing = false;

    std::vector<std::string> listFiles(const std::string& folder) override {
        listed.push_back(folder);
        if (missing)
            throw std::runtime_error("Cannot list the folder \"" + folder + "\"");
        // Folder and name are joined without a separator, so the folder has to arrive with its
        // trailing slash.
        std::vector<std::string> paths;
        for (const auto& file : files)
            paths.push_back(folder + file.first);
        return paths;
    }
    std::vector<std::string> readLines(const std::string& path) override {
        // A path is matched against the folder listed last, so listFiles has to be called before
        // readLines.
        for (const auto& file : files)
            if (listed.back() + file.first == path) {
                if (!file.second)
                    throw std::runtime_error("Cannot read \"" + path + "\": I/O error");
                return *file.second;
            }
        throw std::runtime_error("Cannot open \"" + path + "\"");
    }
};

struct Messages : log::MessageSink {
    std::vector<std::string> shown;
    void showMessage(std::string_view text) override { shown.emplace_back(text); }
};

class ReadCMSTest : public ::testing::Test {
protected:
    ReadCMSTest() { world.setApplicationVariable("USERPROFILE", "/home/ann"); }

    // The factory lives for this call only, while BOApp belongs to the fixture: ReadCMS sets it
    // and the test can look at it afterwards.
    std::vector<std::string> read(ConnectionFolder& folder) {
        ScriptedFactory factory(world);
        return ReadCMS(factory, BOApp, folder, messages);
    }

    // Declared before BOApp and therefore destroyed after it, so the world outlives the
    // application made from it.
    ScriptedWorld world;
    std::shared_ptr<reportapp::ReportApplication> BOApp;
    Messages messages;
    FakeConnectionFolder fake;
};

TEST_F(ReadCMSTest, GivesOneEntryPerFileInListingOrder) {
    fake.files = {{"zeta.cfg", {{kKey + "PROD"}}},
                  {"alpha.cfg", {{"other=1", kKey + "TEST"}}},
                  {"mid.cfg", {{kKey + "PROD"}}},
                  {"none.cfg", {{"other=1"}}}};

    // Equal values are kept, and a file without the key still holds its place with an empty entry,
    // so the entries line up with the files one to one.
    EXPECT_THAT(read(fake), ElementsAre("PROD", "TEST", "PROD", ""));
    EXPECT_THAT(fake.listed,
                ElementsAre("/home/ann/My Documents/My Business Objects Documents/LocData/"));
    EXPECT_THAT(messages.shown, IsEmpty());
    // ElementsAre fails on a missing, extra or reordered call, so this fixes the whole exchange
    // with the application.
    EXPECT_THAT(world.calls(),
                ElementsAre(ScriptedCall{"Create", {}}, ScriptedCall{"ApplicationVariables", {}},
                            ScriptedCall{"VariableByName", {"USERPROFILE"}},
                            ScriptedCall{"VariableValue", {}}, ScriptedCall{"AppMethod25", {}}));
    EXPECT_NE(BOApp, nullptr);
}

TEST_F(ReadCMSTest, AFileThatCannotBeReadGivesAnEmptyEntryAndOneMessage) {
    fake.files = {
        {"a.cfg", {{kKey + "A"}}}, {"broken.cfg", std::nullopt}, {"c.cfg", {{kKey + "C"}}}};

    EXPECT_THAT(read(fake), ElementsAre("A", "", "C"));
    EXPECT_THAT(messages.shown, ElementsAre("Error while reading CMS keys"));
}

TEST_F(ReadCMSTest, AMissingConnectionFolderGivesNoEntriesAndNoMessage) {
    fake.missing = true;
    EXPECT_THAT(read(fake), IsEmpty());
    EXPECT_THAT(messages.shown, IsEmpty());
}

TEST_F(ReadCMSTest, AnApplicationThatCannotStartOrHasNoProfileIsDescribed) {
    // Starts with an application already in place, to show that a failed start leaves null behind
    // and not the old object.
    BOApp = ScriptedFactory(world).create();
    world.failAlways("Create", "Class not registered");
    EXPECT_THAT(read(fake), IsEmpty());
    EXPECT_EQ(BOApp, nullptr);

    // This world has no USERPROFILE. The application starts and stays in BOApp, but the folder
    // cannot be worked out.
    ScriptedWorld noProfile;
    ScriptedFactory factory(noProfile);
    EXPECT_THAT(ReadCMS(factory, BOApp, fake, messages), IsEmpty());
    EXPECT_NE(BOApp, nullptr);

    EXPECT_THAT(messages.shown,
                ElementsAre("Could not start the report application: Class not registered",
                            "Could not read USERPROFILE of the report application: No variable "
                            "named USERPROFILE"));
    // Both calls fail before the folder is known, so neither may ask for a listing.
    EXPECT_TRUE(fake.listed.empty());
}

TEST_F(ReadCMSTest, ReadsTheConnectionFilesOfTheProfileFolder) {
    TempFolder profile;
    const std::string locData = "My Documents/My Business Objects Documents/LocData/";
    profile.write(locData + "one.cfg", "[x]\n" + kKey + "PROD\n");
    profile.write(locData + "two.cfg", "\n" + kKey + "PROD\n");
    // The value ends at the next equals sign, so the "=1" is not part of it; the byte FC is the
    // letter ü in ISO-8859-1.
    profile.write(locData + "three.cfg", kKey + "Z\xfcrich=1\r\n");
    profile.write(locData + "sub/four.cfg", kKey + "DEEP\n");
    world.setApplicationVariable("USERPROFILE", profile.path().string());

    SystemConnectionFolder folder("ISO-8859-1");
    // The order of a real listing is not fixed, hence the unordered match. DEEP is missing because
    // files in subfolders are not listed.
    EXPECT_THAT(read(folder), UnorderedElementsAre("PROD", "PROD", "Z\u00fcrich"));
    EXPECT_THAT(messages.shown, IsEmpty());
}

} // namespace
} // namespace vantrel::env
