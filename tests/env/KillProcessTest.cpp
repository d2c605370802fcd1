/*
 * Checks which processes KillProcess ends, using a fake process table that records the ended ids
 * in order. The tests share the processes set up in the fixture and differ in the text sought or
 * in what the table refuses to do.
 */
#include "env/KillProcess.h"

#include "support/FakeProcessTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vantrel::env {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using vantrel::support::FakeProcessTable;

class KillProcessTest : public ::testing::Test {
protected:
    // Id 8 differs from id 1 only in its owner. Ids 5 and 6 hold just a part of the sought name
    // and id 7 has none, while ids 4 and 9 have more text around it.
    KillProcessTest() {
        table.processes = {
            {"busobj.exe", 1, "1000"},
            {"BUSOBJ.EXE", 2, "1000"},
            {"  BusObj.exe  ", 3, "1000"},
            {"xbusobj.exe.old", 4, "1000"},
            {"busobj", 5, "1000"},
            {"busobj.ex", 6, "1000"},
            {"", 7, "1000"},
            {"busobj.exe", 8, "0"}, // another user's
            {"x busobj.exe", 9, "1000"},
            {"bash", 10, "1000"},
        };
    }

    FakeProcessTable table;
};

TEST_F(KillProcessTest, EndsTheCurrentUsersProcessesWhoseNameContainsTheTextInAnyCase) {
    KillProcess(table, "busobj.exe");
    EXPECT_THAT(table.ended, ElementsAre(1u, 2u, 3u, 4u, 9u));

    // The fake keeps adding to this list, so it is emptied before the second call.
    table.ended.clear();
    KillProcess(table, "BusObj.EXE");
    EXPECT_THAT(table.ended, ElementsAre(1u, 2u, 3u, 4u, 9u));
}

TEST_F(KillProcessTest, TheSoughtTextIsNotTrimmed) {
    KillProcess(table, " busobj.exe");
    EXPECT_THAT(table.ended, ElementsAre(9u)); // the candidates are trimmed, the text is not
}

// Every name contains the empty text, so a plain search would match all of the user's processes.
TEST_F(KillProcessTest, AnEmptyTextEndsNothing) {
    KillProcess(table, "");
    EXPECT_THAT(table.ended, IsEmpty());
}

TEST_F(KillProcessTest, AProcessThatCannotBeEndedDoesNotKeepTheOthersRunning) {
    table.refuseToEnd = {2};
    KillProcess(table, "busobj.exe");
    EXPECT_THAT(table.ended, ElementsAre(1u, 3u, 4u, 9u));
}

TEST_F(KillProcessTest, NoProcessListIsNoError) {
    table.refuseToList = true;
    EXPECT_NO_THROW(KillProcess(table, "busobj.exe"));
    EXPECT_THAT(table.ended, IsEmpty());
}

} // namespace
} // namespace vantrel::env
