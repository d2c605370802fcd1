/*
 * Runs BOLogin against a scripted report application and compares the returned outcome, the logged
 * lines and the calls that reached the application. The fixture holds the world, the application
 * pointer, both settings sources and the log, while login() builds a fresh factory on that world
 * for each attempt. Neither the log nor the recorded calls are cleared between attempts, so a test
 * that logs in twice sees both unless it clears them itself.
 */
#include "logon/BOLogin.h"

#include "log/MemoryLog.h"
#include "logon/LogonFakes.h"
#include "support/ScriptedWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vantrel::logon {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using vantrel::support::FakeLogonSettings;
using vantrel::support::FakePromptReaderSettings;
using vantrel::support::ScriptedCall;
using vantrel::support::ScriptedFactory;
using vantrel::support::ScriptedWorld;

class BOLoginTest : public ::testing::Test {
protected:
    LoginOutcome login() {
        ScriptedFactory factory(world);
        return BOLogin(factory, BOApp, reader, mainWindow, log);
    }

    ScriptedWorld world;
    // Starts null. BOLogin receives it by reference and changes it, so tests read it after login()
    // to see which application was left in place.
    std::shared_ptr<reportapp::ReportApplication> BOApp;
    FakePromptReaderSettings reader;
    FakeLogonSettings mainWindow;
    log::MemoryLog log;
};

TEST_F(BOLoginTest, CreatesTheApplicationAndLogsOnWithTheReadersSettings) {
    EXPECT_EQ(login(), LoginOutcome::LoggedOn);

    EXPECT_THAT(log.lines(), ElementsAre("Universe login", "Login ok"));
    // The order matters here: AppProperty5 is set between creating the application and LogOn.
    EXPECT_THAT(world.calls(),
                ElementsAre(ScriptedCall{"Create", {}}, ScriptedCall{"ApplicationRef", {}},
                            ScriptedCall{"AppProperty5", {"False"}},
                            ScriptedCall{"LogOn",
                                         {"reader", "reader-secret", "READER_CMS", "secWinAD",
                                          "True", "False"}}));
    EXPECT_NE(BOApp, nullptr);
}

// Each setting is replaced separately. With user and system empty, LogOn gets main-user and
// MAIN_CMS but keeps reader-secret; with only the password empty, just main-secret comes from the
// main window.
TEST_F(BOLoginTest, UnsetSettingsFallBackToTheMainWindowsValuesEachOnItsOwn) {
    reader.user.clear();
    reader.system.clear();
    login();
    EXPECT_EQ(world.callsOf({"LogOn"}).at(0).args,
              (std::vector<std::string>{"main-user", "reader-secret", "MAIN_CMS", "secWinAD",
                                        "True", "False"}));

    world.clearCalls();
    reader = FakePromptReaderSettings{};
    reader.pass.clear();
    login();
    EXPECT_EQ(world.callsOf({"LogOn"}).at(0).args,
              (std::vector<std::string>{"reader", "main-secret", "READER_CMS", "secWinAD", "True",
                                        "False"}));
}

TEST_F(BOLoginTest, ReplacesTheEarlierApplication) {
    ScriptedFactory factory(world);
    BOApp = factory.create();
    const auto earlier = BOApp;
    login();
    EXPECT_NE(BOApp, earlier);
}

// The description of a refused logon is left out of the log, unlike that of an application that
// cannot be started.
TEST_F(BOLoginTest, ARefusedLogonEndsWithLoginFailedAndNoDescription) {
    world.failAlways("LogOn", "Bad password for reader");
    EXPECT_EQ(login(), LoginOutcome::Refused);
    EXPECT_THAT(log.lines(), ElementsAre("Universe login", "Login failed"));
}

TEST_F(BOLoginTest, TheMainWindowsLogonTypeDecides) {
    mainWindow.type = "FreehandSQL";
    EXPECT_EQ(login(), LoginOutcome::LoggedOn);
    EXPECT_THAT(log.lines(), ElementsAre("Standalone mode", "Login ok"));
    EXPECT_TRUE(world.callsOf({"LogOn"}).empty());

    // An empty type logs no mode line, so this second attempt adds just "Login failed" to the two
    // lines already there.
    mainWindow.type = "";
    EXPECT_EQ(login(), LoginOutcome::Refused);
    EXPECT_THAT(log.lines(), ElementsAre("Standalone mode", "Login ok", "Login failed"));
    EXPECT_TRUE(world.callsOf({"LogOn"}).empty());
}

TEST_F(BOLoginTest, AnApplicationThatCannotBeStartedIsDescribedOnce) {
    ScriptedFactory factory(world);
    // An application is put in place before Create is made to fail, so the null check below proves
    // that the old one is dropped.
    BOApp = factory.create();
    world.failAlways("Create", "Class not registered");

    EXPECT_EQ(login(), LoginOutcome::NoApplication);
    EXPECT_THAT(log.lines(), ElementsAre("Could not start the report application: Class not "
                                         "registered",
                                         "Login failed"));
    EXPECT_EQ(BOApp, nullptr);
    EXPECT_TRUE(world.callsOf({"LogOn"}).empty());
}

TEST_F(BOLoginTest, AFailingAppProperty5IsDescribedAndNoLogonIsTried) {
    world.failAlways("AppProperty5", "Property is read-only");

    EXPECT_EQ(login(), LoginOutcome::NoApplication);
    EXPECT_THAT(log.lines(),
                ElementsAre("Could not start the report application: Property is read-only",
                            "Login failed"));
    EXPECT_TRUE(world.callsOf({"LogOn"}).empty());
}

// Three types, two LogOn behaviours and two password sources give twelve logins into one log. Both
// fake passwords contain "secret", so a single substring check covers them.
TEST_F(BOLoginTest, NeitherPasswordEverReachesTheLog) {
    for (const char* type : {"Universe", "FreehandSQL", ""}) {
        for (bool refuse : {false, true}) {
            ScriptedWorld fresh;
            if (refuse)
                fresh.failAlways("LogOn", "refused");
            ScriptedFactory factory(fresh);
            mainWindow.type = type;
            reader.pass.clear(); // the main window's password is used
            BOLogin(factory, BOApp, reader, mainWindow, log);
            reader.pass = "reader-secret";
            BOLogin(factory, BOApp, reader, mainWindow, log);
        }
    }
    EXPECT_THAT(log.text(), Not(HasSubstr("secret")));
}

} // namespace
} // namespace vantrel::logon
