/*
 * Tests BO_Login on an application that already exists, mainly through a table of logon types.
 * Each case starts with its own world and log, then checks the returned flag, the logged lines and
 * the LogOn calls. Just the exact text "Universe" leads to LogOn; "FreehandSQL" succeeds without
 * it, and other types fail without logging.
 */
#include "logon/BO_Login.h"

#include "log/MemoryLog.h"
#include "support/ScriptedWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vantrel::logon {
namespace {

using ::testing::ElementsAreArray;
using vantrel::support::ScriptedCall;
using vantrel::support::ScriptedFactory;
using vantrel::support::ScriptedWorld;

struct LoginCase {
    const char* name;
    const char* logonType;
    // Selects the logging variant: MainWindow adds the "Logging to" line with the system name,
    // PromptDialog leaves it out.
    LoginTwin twin;
    bool refuse;
    bool expected;
    std::vector<std::string> lines;
    int logOnCalls;
};

// Freehand sets refuse and still expects true, because LogOn is never called to be refused.
// OtherCase and TrailingBlank show that the type is compared exactly, with no trimming or case
// folding.
const LoginCase kLoginCases[] = {
    {"UniverseMain",
     "Universe",
     LoginTwin::MainWindow,
     false,
     true,
     {"Universe login", "Logging to CMS1"},
     1},
    {"UniverseDialog", "Universe", LoginTwin::PromptDialog, false, true, {"Universe login"}, 1},
    {"UniverseRefused",
     "Universe",
     LoginTwin::MainWindow,
     true,
     false,
     {"Universe login", "Logging to CMS1"},
     1},
    {"Freehand", "FreehandSQL", LoginTwin::MainWindow, true, true, {"Standalone mode"}, 0},
    {"FreehandDialog", "FreehandSQL", LoginTwin::PromptDialog, false, true, {"Standalone mode"}, 0},
    {"NoType", "", LoginTwin::MainWindow, false, false, {}, 0},
    {"OtherCase", "universe", LoginTwin::MainWindow, false, false, {}, 0},
    {"TrailingBlank", "Universe ", LoginTwin::MainWindow, false, false, {}, 0},
};

class BO_LoginTest : public ::testing::TestWithParam<LoginCase> {};

TEST_P(BO_LoginTest, LogsTheTwinsLinesAndCallsLogOnOnlyForUniverse) {
    const LoginCase& c = GetParam();
    ScriptedWorld world;
    if (c.refuse)
        world.failAlways("LogOn", "Wrong password");
    auto app = ScriptedFactory(world).create();
    log::MemoryLog log;

    EXPECT_EQ(BO_Login(*app, "ann", "s3cret", c.logonType, "CMS1", c.twin, log), c.expected);

    EXPECT_THAT(log.lines(), ElementsAreArray(c.lines));
    const auto logOns = world.callsOf({"LogOn"});
    ASSERT_EQ(static_cast<int>(logOns.size()), c.logOnCalls);
    // The assertion above stops the test on a wrong count, so index 0 exists whenever this branch
    // runs.
    if (c.logOnCalls == 1) {
        EXPECT_EQ(logOns[0],
                  (ScriptedCall{"LogOn", {"ann", "s3cret", "CMS1", "secWinAD", "True", "False"}}));
    }
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(LogonTypes, BO_LoginTest, ::testing::ValuesIn(kLoginCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty system gets no default at this level: it reaches LogOn as an empty third argument and
// leaves nothing after "Logging to ".
TEST(BO_LoginTest, EmptySystemIsPassedOnAsIs) {
    ScriptedWorld world;
    auto app = ScriptedFactory(world).create();
    log::MemoryLog log;

    EXPECT_TRUE(BO_Login(*app, "", "", "Universe", "", LoginTwin::MainWindow, log));

    EXPECT_THAT(log.lines(), ElementsAreArray({"Universe login", "Logging to "}));
    EXPECT_EQ(world.callsOf({"LogOn"})[0].args[2], "");
}

} // namespace
} // namespace vantrel::logon
