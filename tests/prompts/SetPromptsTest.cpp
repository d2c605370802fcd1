/*
 * Checks how SetPrompts carries the stored values of a prompt table into the prompts of a scripted
 * report document. A test opens a document in the scripted world, fills the table, runs SetPrompts
 * once or twice and then compares three traces: the log lines, the last value the world holds for
 * each variable, and the recorded calls. The world is shared by the helpers and the checks, so the
 * document has to be opened before SetPrompts gets it.
 */
#include "prompts/SetPrompts.h"

#include "log/MemoryLog.h"
#include "reportapp/ReportError.h"
#include "support/ScriptedWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vantrel::prompts {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using vantrel::support::ScriptedDocument;
using vantrel::support::ScriptedFactory;
using vantrel::support::ScriptedFailure;
using vantrel::support::ScriptedWorld;

const std::string kPath = "/r/Sales.rep";

class SetPromptsTest : public ::testing::Test {
protected:
    // Opening may itself be recorded by the world, so the calls are cleared last; what a test
    // finds in them afterwards comes from SetPrompts.
    void open(ScriptedDocument document) {
        m_world.addDocument(kPath, std::move(document));
        m_document = ScriptedFactory(m_world).create()->applicationDocuments()->openDocument(kPath);
        m_world.clearCalls();
    }
    // The name is listed first and then given its value. Both steps log to a throwaway log, which
    // keeps m_log for the lines of SetPrompts alone.
    void store(const std::string& name, const std::string& value) {
        log::MemoryLog ignored;
        m_table.AddToList(name, ignored);
        m_table.setValue(name, value, ignored);
    }

    ScriptedWorld m_world;
    std::shared_ptr<reportapp::ReportDocument> m_document;
    Prompts m_table;
    log::MemoryLog m_log;
};

// Four variables cover the choices. Region is a prompt with a stored value and takes it; Year has
// a stored value but is no prompt and stays at 2000; Month is a prompt whose stored value is
// empty, which still counts and replaces the 1; region differs from Region in case, so it gets
// nothing.
TEST_F(SetPromptsTest, AppliesStoredValuesToPromptsOnly) {
    open({"Sales",
          {{"Region", "", true},
           {"Year", "2000", false},
           {"Month", "1", true},
           {"region", "", true}}});
    store("Region", "North");
    store("Year", "2007");
    store("Month", "");

    SetPrompts(*m_document, m_table, m_log);

    EXPECT_THAT(m_log.lines(), ElementsAre("Set prompt Region to North", "Set prompt Month to "));
    EXPECT_EQ(m_world.lastValues(kPath),
              (std::map<std::string, std::string>{
                  {"Region", "North"}, {"Year", "2000"}, {"Month", ""}, {"region", ""}}));
    // An applied value costs one Add with the name and then one Value with the text. Year and
    // region must cause neither call.
    EXPECT_THAT(m_world.callsOf({"Add", "Value"}),
                ElementsAre(vantrel::support::ScriptedCall{"Add", {"Region"}},
                            vantrel::support::ScriptedCall{"Value", {"North"}},
                            vantrel::support::ScriptedCall{"Add", {"Month"}},
                            vantrel::support::ScriptedCall{"Value", {""}}));
}

// A name the reading only listed is no answer: the report keeps its own value.
TEST_F(SetPromptsTest, ANameOnlyListedIsLeftAlone) {
    open({"Sales", {{"Region", "West", true}, {"Month", "1", true}}});
    log::MemoryLog ignored;
    m_table.AddToList("Region", ignored);
    store("Month", "");

    SetPrompts(*m_document, m_table, m_log);

    EXPECT_THAT(m_log.lines(), ElementsAre("Set prompt Month to "));
    EXPECT_EQ(m_world.lastValues(kPath),
              (std::map<std::string, std::string>{{"Region", "West"}, {"Month", ""}}));
    // Region was listed first, so it is entry 0. Set is what tells a name without an answer from
    // Month, whose answer is the empty text.
    EXPECT_FALSE(m_table.entry(0).Set);
    EXPECT_TRUE(m_table.entry(1).Set);
}

TEST_F(SetPromptsTest, AnEmptyTableOrADocumentWithoutPromptsChangesNothing) {
    open({"Sales", {{"Region", "West", true}}});
    SetPrompts(*m_document, m_table, m_log);
    EXPECT_THAT(m_log.lines(), IsEmpty());

    store("Region", "North");
    // The name and the stored value now match the document's variable, so it is the false prompt
    // flag that holds the value back.
    open({"Sales", {{"Region", "West", false}}});
    SetPrompts(*m_document, m_table, m_log);
    EXPECT_THAT(m_log.lines(), IsEmpty());
    EXPECT_THAT(m_world.callsOf({"Add", "Value"}), IsEmpty());
}

TEST_F(SetPromptsTest, TheFirstFailureEndsTheOperationAndKeepsWhatWasApplied) {
    open({"Sales", {{"Region", "", true}, {"Year", "", true}, {"Month", "", true}}});
    store("Region", "North");
    store("Year", "2007");
    store("Month", "3");
    ScriptedFailure failure;
    failure.operation = "Value";
    failure.description = "Value refused";
    // The first Value call is Region's, the second Year's, so the failure falls in the middle and
    // Month is not reached.
    failure.onCall = 2;
    m_world.addFailure(failure);

    EXPECT_THROW(SetPrompts(*m_document, m_table, m_log), reportapp::ReportError);

    // Year has no line although its turn had come: the log names a value only once the document
    // has taken it.
    EXPECT_THAT(m_log.lines(), ElementsAre("Set prompt Region to North"));
    // Nothing is rolled back; Region keeps the value it got before the failure.
    EXPECT_EQ(m_world.lastValues(kPath).at("Region"), "North");
    EXPECT_EQ(m_world.lastValues(kPath).at("Month"), "");
}

} // namespace
} // namespace vantrel::prompts
