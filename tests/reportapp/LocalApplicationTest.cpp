/*
 * Covers the application itself: which folder it shows as the user profile, and which system names
 * it accepts at logon. The names come from files in a folder below the profile, so the tests write
 * such files first and then try to log on. The last test checks alone how a single line of these
 * files is read.
 */
#include "EngineFixture.h"

#include "reportapp/ReportError.h"
#include "reportapp/local/ConnectionNames.h"
#include "reportapp/local/LocalApplicationFactory.h"

#include <gmock/gmock.h>

#include <cstdlib>

namespace vantrel::testing {
namespace {

using reportapp::ReportError;
using reportapp::local::ConnectionNames;

const std::string kLocData = "My Documents/My Business Objects Documents/LocData/";

class LocalApplicationTest : public EngineFixture {
protected:
    // Turns a logon into text that can be compared: "ok", or the description of the error. Each
    // call uses a new application, so no logon depends on the one before.
    std::string logOnTo(const std::string& system) {
        try {
            application()->logOn("user", "secret", system, "secWinAD", true, false);
        } catch (const ReportError& error) {
            return error.description();
        }
        return "ok";
    }
};

TEST_F(LocalApplicationTest, ShowsTheProfileFolderAsUserProfile) {
    auto app = application();
    EXPECT_EQ(app->applicationVariables()->variableByName("USERPROFILE")->variableValue(),
              m_folder.string());
    // The reference is the same object, not a copy.
    EXPECT_EQ(app->applicationRef(), app);
    // Nothing can be observed for these two calls; the test asks that they do not throw.
    app->setAppProperty5(true);
    app->appMethod25();
}

TEST_F(LocalApplicationTest, AnEmptyProfileFolderStandsForHome) {
    const char* home = std::getenv("HOME");
    if (!home)
        GTEST_SKIP() << "HOME is not set";
    auto app = reportapp::local::LocalApplicationFactory("").create();
    EXPECT_EQ(app->applicationVariables()->variableByName("USERPROFILE")->variableValue(), home);
}

TEST_F(LocalApplicationTest, LogsOnOnlyToACmsNameOfTheConnectionFolder) {
    // The line ends with CR LF, and the logon as DemoCMS succeeds below, so the CR is not part of
    // the name.
    write(kLocData + "demo.key", "# connection\r\nconnection.common.config_name=DemoCMS\r\n");
    // The file has no extension and its key is on the second line; both are accepted. The name
    // runs from the first to the second equals sign, so it is "Test CMS " with its blank.
    write(kLocData + "second", "other=1\nconnection.common.config_name=Test CMS =x=y\n");
    write(kLocData + "sub/nested.key", "connection.common.config_name=Nested\n");
    EXPECT_EQ(logOnTo("DemoCMS"), "ok");
    EXPECT_EQ(logOnTo("Test CMS "), "ok");
    const std::string folder = m_folder.string() + "/" + kLocData;
    // Each name misses for its own reason: letter case, a file in a subfolder, the missing blank
    // at the end, and no name at all.
    for (const char* refused : {"democms", "Nested", "Test CMS", ""})
        EXPECT_EQ(logOnTo(refused), "Cannot log on to \"" + std::string(refused) +
                                        "\": no connection file in \"" + folder +
                                        "\" configures a CMS of that name");
}

// The message goes on with the system's own reason after the colon, so just its beginning is
// compared.
TEST_F(LocalApplicationTest, AMissingConnectionFolderRefusesTheLogon) {
    EXPECT_THAT(logOnTo("DemoCMS"),
                ::testing::StartsWith("Cannot log on to \"DemoCMS\": cannot read the connection "
                                      "folder \"" +
                                      m_folder.string() + "/" + kLocData + "\": "));
}

TEST(ConnectionNames, TakesTheTextBetweenTheFirstAndSecondEqualsOfAKeyLine) {
    struct Case {
        const char* line;
        std::optional<std::string> value;
    };
    // An empty value and no value are different results: a key with nothing after the equals sign
    // gives the empty text. A blank before or after the key, or another letter case, means the
    // line is not a key line.
    const Case cases[] = {
        {"connection.common.config_name=DemoCMS", "DemoCMS"},
        {"connection.common.config_name=a=b", "a"},
        {"connection.common.config_name= spaced ", " spaced "},
        {"connection.common.config_name=", ""},
        {" connection.common.config_name=x", std::nullopt},
        {"connection.common.config_name =x", std::nullopt},
        {"Connection.common.config_name=x", std::nullopt},
        {"connection.common.config_name", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConnectionNames::valueOf(c.line), c.value) << c.line;
}

} // namespace
} // namespace vantrel::testing
