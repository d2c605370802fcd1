/*
 * Runs ExportReport on a scripted report application and checks its return value, the full log and
 * the calls that reached the document. Steps go on after one has failed: a failed refresh is still
 * followed by the export, the result is false, and the reason of the last failure is the final log
 * line. The table covers formats, failures at different steps and an odd target folder. Two
 * further tests cover document names that cannot be file names and the reuse of one context for a
 * second report.
 */
#include "batch/ExportReport.h"

#include "env/PathJoin.h"
#include "log/MemoryLog.h"
#include "support/FixedClock.h"
#include "support/ScriptedWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace vantrel::batch {
namespace {

using support::ScriptedCall;
using support::ScriptedFailure;
using support::ScriptedWorld;
using ::testing::ElementsAreArray;

const std::string kReport = "/src/Sales.rep";

// Joins with the same function as the program's paths, so the expected lines hold whatever
// separator the platform uses.
std::string inTarget(const std::string& name) {
    return env::joinPath("/out", name);
}

struct ExportCase {
    const char* name;
    // Runs after the default settings are in place and before the application is created, so a
    // case can override the target or script a failure of the very first call.
    std::function<void(ScriptedWorld&, JobSpec&, prompts::Prompts&)> arrange;
    bool expected;
    std::vector<std::string> lines;
    // The calls on the document and its variables, in order.
    std::vector<ScriptedCall> calls;
};

// Scripts a failure of one operation. With onCall 2 the second call fails: in PromptsFailPartWay
// the first Value call sets North and the second, with 2007, is refused.
void failOnce(ScriptedWorld& world, const char* operation, const char* description,
              int onCall = 0) {
    ScriptedFailure failure;
    failure.operation = operation;
    failure.description = description;
    failure.onCall = onCall;
    world.addFailure(failure);
}

void storePrompt(prompts::Prompts& table, const std::string& name, const std::string& value) {
    table.preset(name, value);
}

// The steps after a failed opening give its reason.
const char* const kNoDocument =
    "No report document is open (File not found), so this step cannot run";

const ExportCase kExportCases[] = {
    {"Exported",
     [](auto&, auto& s, auto&) { s.format = OutputFormat::TXT; },
     true,
     {"Open report file", "Refreshing report", "Calling export routine",
      "Saving to " + inTarget("Sales.txt")},
     {{"OpenDocument", {kReport}},
      {"RefreshDocument", {}},
      {"DocumentName", {}},
      {"ExportAsText", {inTarget("Sales.txt")}}}},
    {"EachFormatHasItsCall",
     [](auto&, auto& s, auto&) { s.format = OutputFormat::PDF; },
     true,
     {"Open report file", "Refreshing report", "Calling export routine",
      "Saving to " + inTarget("Sales.pdf")},
     {{"OpenDocument", {kReport}},
      {"RefreshDocument", {}},
      {"DocumentName", {}},
      {"ExportPdf", {inTarget("Sales.pdf")}}}},
    {"CannotBeOpened",
     [](auto& w, auto& s, auto&) {
         // After the failed opening the remaining steps still log their lines, but OpenDocument is
         // the one call that reaches the world. The document name cannot be read either, so
         // "Saving to " ends without a path, and the closing reason quotes the opening's
         // description.
         w.failAlways("OpenDocument", "File not found");
         s.applyPrompts = true;
     },
     false,
     {"Open report file", "Setting prompts", "Refreshing report", "Calling export routine",
      "Saving to ", kNoDocument},
     {{"OpenDocument", {kReport}}}},
    {"RefreshFails",
     [](auto& w, auto&, auto&) { failOnce(w, "RefreshDocument", "Database is down"); },
     false,
     {"Open report file", "Refreshing report", "Calling export routine",
      "Saving to " + inTarget("Sales.xls"), "Database is down"},
     {{"OpenDocument", {kReport}},
      {"RefreshDocument", {}},
      {"DocumentName", {}},
      {"ExportAsExcel", {inTarget("Sales.xls")}}}},
    {"RefreshAndExportFailTheLastIsLogged",
     [](auto& w, auto& s, auto&) {
         // Both failures happen, the refresh first and the export last. The log shows "Disk full"
         // and no trace of "Database is down", because a later failure takes the place of an
         // earlier one.
         failOnce(w, "RefreshDocument", "Database is down");
         failOnce(w, "ExportAsRtf", "Disk full");
         s.format = OutputFormat::RTF;
     },
     false,
     {"Open report file", "Refreshing report", "Calling export routine",
      "Saving to " + inTarget("Sales.rtf"), "Disk full"},
     {{"OpenDocument", {kReport}},
      {"RefreshDocument", {}},
      {"DocumentName", {}},
      {"ExportAsRtf", {inTarget("Sales.rtf")}}}},
    {"PromptsFailPartWay",
     [](auto& w, auto& s, auto& p) {
         // The call for Year is made and refused, so it is among the calls, yet the log has no
         // "Set prompt Year" line: that line is written for a value that was accepted. The refresh
         // and the export still run, and "Bad value" comes last.
         s.applyPrompts = true;
         storePrompt(p, "Region", "North");
         storePrompt(p, "Year", "2007");
         failOnce(w, "Value", "Bad value", 2);
     },
     false,
     {"Open report file", "Setting prompts", "Set prompt Region to North", "Refreshing report",
      "Calling export routine", "Saving to " + inTarget("Sales.xls"), "Bad value"},
     {{"OpenDocument", {kReport}},
      {"Value", {"North"}},
      {"Value", {"2007"}},
      {"RefreshDocument", {}},
      {"DocumentName", {}},
      {"ExportAsExcel", {inTarget("Sales.xls")}}}},
    {"ApplyPromptsWithAnEmptyTable",
     [](auto&, auto& s, auto&) { s.applyPrompts = true; },
     true,
     {"Open report file", "Setting prompts", "Refreshing report", "Calling export routine",
      "Saving to " + inTarget("Sales.xls")},
     {{"OpenDocument", {kReport}},
      {"RefreshDocument", {}},
      {"DocumentName", {}},
      {"ExportAsExcel", {inTarget("Sales.xls")}}}},
    // No front end can hold a format outside the table; should one arrive, nothing is
    // exported and the report fails rather than pass for exported.
    {"NoFormat",
     [](auto&, auto& s, auto&) { s.format = static_cast<OutputFormat>(99); },
     false,
     {"Open report file", "Refreshing report", "Calling export routine",
      "No output format is chosen, so nothing was exported"},
     {{"OpenDocument", {kReport}}, {"RefreshDocument", {}}}},
    {"TargetIsARoot",
     [](auto&, auto& s, auto&) {
         // The target is a lone separator, and joining adds another one, so the path starts with
         // two, as in "//Sales.txt" where the separator is a slash.
         s.target = std::string(1, env::pathSeparator());
         s.format = OutputFormat::TXT;
     },
     true,
     {"Open report file", "Refreshing report", "Calling export routine",
      "Saving to " + std::string(2, env::pathSeparator()) + "Sales.txt"},
     {{"OpenDocument", {kReport}},
      {"RefreshDocument", {}},
      {"DocumentName", {}},
      {"ExportAsText", {std::string(2, env::pathSeparator()) + "Sales.txt"}}}},
};

class ExportReportTest : public ::testing::TestWithParam<ExportCase> {};

TEST_P(ExportReportTest, RunsEveryStepAndLogsOnlyTheLastFailure) {
    const ExportCase& c = GetParam();
    ScriptedWorld world;
    // Both prompts exist in every case, but they are set just where a case turns applyPrompts on.
    world.addDocument(kReport, {"Sales", {{"Region", "", true}, {"Year", "", true}}});
    JobSpec settings;
    settings.target = "/out";
    settings.checkOutputs = false;
    prompts::Prompts table;
    c.arrange(world, settings, table);
    std::shared_ptr<reportapp::ReportApplication> app = support::ScriptedFactory(world).create();
    support::FixedClock clock({2007, 9, 6, 14, 5, 9});
    log::MemoryLog log;
    JobContext context{settings, app, table, clock, log};

    EXPECT_EQ(ExportReport(context, kReport), c.expected);

    EXPECT_THAT(log.lines(), ElementsAreArray(c.lines));
    // The four export calls are all in the filter, so a call for the wrong format would show up
    // here as well as a missing one.
    EXPECT_THAT(world.callsOf({"OpenDocument", "RefreshDocument", "DocumentName", "Value",
                               "ExportPdf", "ExportAsExcel", "ExportAsRtf", "ExportAsText"}),
                ElementsAreArray(c.calls));
}

// GoogleTest builds the test names from these, so the case names must be unique and hold nothing
// but letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Steps, ExportReportTest, ::testing::ValuesIn(kExportCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A separator would put the file outside the target folder, a control character would cut
// the path (NUL) or make a name no file system takes. The export still gets the empty path,
// and the reason stays the last line even when the export refuses that path.
TEST(ExportReportTest, ANameThatIsNoPlainFileNameIsRefused) {
    // These texts start with the closing quote because the expected message is put together as the
    // opening words, the shown name and then the problem.
    const char* const kSeparator = "\" holds a path separator; it must lie in the target folder";
    const char* const kControl = "\" holds a control character, which no output file name may hold";
    struct NameCase {
        // The name as the document gives it; the next field is how the log must show it, with a
        // control character written as \x and two upper-case hex digits, so a carriage return
        // becomes \x0D.
        std::string name;
        std::string shown;
        const char* problem;
    };
    // Both kinds of slash are refused on any platform. The length 9 keeps the NUL at the end of
    // "Same.xls"; without it the string would stop at eight characters and be a plain name.
    const NameCase cases[] = {
        {"North/South", "North/South", kSeparator},
        {"North\\South", "North\\South", kSeparator},
        {std::string("Same.xls\0", 9), "Same.xls\\x00", kControl},
        {"North\rSouth", "North\\x0DSouth", kControl},
        {"North\nSouth", "North\\x0ASouth", kControl},
        {"North\tSouth", "North\\x09South", kControl},
        {"\x1b[31mRed", "\\x1B[31mRed", kControl},
        {"Del\x7f", "Del\\x7F", kControl},
    };
    for (const NameCase& c : cases) {
        // In the second round the export fails too, after the name was refused. That later failure
        // must not take the place of the reason about the name, unlike two ordinary failures,
        // where the last one wins.
        for (const bool engineRefusesEmptyPath : {false, true}) {
            ScriptedWorld world;
            world.addDocument(kReport, {c.name, {}});
            if (engineRefusesEmptyPath)
                failOnce(world, "ExportAsExcel", "The output path is empty");
            JobSpec settings;
            settings.target = "/out";
            settings.checkOutputs = false;
            prompts::Prompts table;
            std::shared_ptr<reportapp::ReportApplication> app =
                support::ScriptedFactory(world).create();
            support::FixedClock clock({2007, 9, 6, 14, 5, 9});
            log::MemoryLog log;
            JobContext context{settings, app, table, clock, log};

            EXPECT_FALSE(ExportReport(context, kReport)) << c.shown;

            // Four step lines and one reason, in both rounds. The assertion stops the test here if
            // lines are missing, since the checks below index into them.
            ASSERT_EQ(log.lines().size(), 5u) << c.shown;
            EXPECT_EQ(log.lines()[3], "Saving to ");
            EXPECT_EQ(log.lines()[4], "The output file name \"" + c.shown + c.problem);
            // Using at() makes a missing export call throw, and so fail the test, instead of
            // reading past the end.
            EXPECT_EQ(world.callsOf({"ExportAsExcel"}).at(0).args, std::vector<std::string>{""});
        }
    }
}

TEST(ExportReportTest, EachCallStartsWithAClearedFailureRecord) {
    ScriptedWorld world;
    world.addDocument(env::joinPath("/src", "B.rep"), {"B", {}});
    JobSpec settings;
    settings.target = "/out";
    settings.checkOutputs = false;
    prompts::Prompts table;
    std::shared_ptr<reportapp::ReportApplication> app = support::ScriptedFactory(world).create();
    support::FixedClock clock({2007, 9, 6, 14, 5, 9});
    log::MemoryLog log;
    JobContext context{settings, app, table, clock, log};

    // A.rep is not in the world, so its opening fails. The next call shares the same context and
    // must still return true, which it could not if the first failure were carried over.
    EXPECT_FALSE(ExportReport(context, env::joinPath("/src", "A.rep")));
    EXPECT_TRUE(ExportReport(context, env::joinPath("/src", "B.rep")));
}

} // namespace
} // namespace vantrel::batch
