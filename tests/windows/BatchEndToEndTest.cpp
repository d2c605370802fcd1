#include "ProgramRun.h"
#include "PseudoConsole.h"
#include "StandIn.h"
#include "TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

namespace vantrel::windows_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// 0 means that the requested work was done, 1 that a report failed while the job went on, and 2
// that the job could not do its work, as after a refused logon. Bad usage has its own code, 64,
// checked further down.
constexpr unsigned long kExitOk = 0;
constexpr unsigned long kExitSomeFailed = 1;
constexpr unsigned long kExitCouldNotRun = 2;

// vantrel-batch.exe, copied beside this program, run against the stand-in server.
class BatchEndToEndTest : public ::testing::Test {
protected:
    // googletest builds a new fixture for each test, so each starts with three reports and an
    // empty out folder. The password file ends in a line break, which must not reach the logon.
    BatchEndToEndTest() {
        std::filesystem::create_directory(m_folder.path() / "in");
        std::filesystem::create_directory(m_folder.path() / "out");
        for (const char* report : {"Sales.rep", "Stock.rep", "Broken.rep"})
            m_folder.write(std::string("in\\") + report, "report");
        m_folder.write("password.txt", "s3cret\r\n");
    }

    // The configuration is set before the program starts, so tests that loop over cases can give
    // each run its own.
    ProgramRun run(const std::string& configuration, std::vector<std::string> args) {
        m_standIn.configure(configuration);
        return runProgram(programFolder() / L"vantrel-batch.exe", args, m_folder.path());
    }

    // The common arguments of a Universe logon, with the test's own appended after them. They are
    // complete by themselves, so when a run is refused, the appended ones are the cause.
    std::vector<std::string> universe(std::vector<std::string> extra) const {
        std::vector<std::string> args = {
            "--source", in(""),   "--target", out(""),           "--logon",
            "Universe", "--user", "alice",    "--password-file", m_folder.file("password.txt"),
            "--cms",    "CMS1"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    // An empty name gives the folder itself: "in\" loses its backslash in trimmed(), while
    // "in\Sales.rep" stays as it is.
    std::string in(const std::string& name) const { return trimmed(m_folder.file("in\\" + name)); }
    std::string out(const std::string& name) const {
        return trimmed(m_folder.file("out\\" + name));
    }

    // The log lines between the first and the last, which carry the time.
    static std::vector<std::string> steps(const ProgramRun& run) {
        // With fewer than two lines there is no first and last to cut off, and begin() + 1 could
        // pass end() - 1. Such output is returned whole, so a program that stopped early shows its
        // text in the failed comparison.
        if (run.out.size() < 2)
            return run.out;
        return std::vector<std::string>(run.out.begin() + 1, run.out.end() - 1);
    }

    TempFolder m_folder;
    // Initialised from m_folder, so it has to stay declared after it: members are built in the
    // order of declaration and destroyed in reverse.
    StandIn m_standIn{m_folder};

private:
    static std::string trimmed(std::string path) {
        if (!path.empty() && path.back() == '\\')
            path.pop_back();
        return path;
    }
};

TEST_F(BatchEndToEndTest, FreehandSqlExportsEveryReportAndNamesTheOneThatFailed) {
    // No --report is given, so the whole folder is exported, and no --format, so the files are
    // .xls. The fail line concerns RefreshDocument of Broken only; the other two reports must come
    // through.
    const ProgramRun result =
        run("fail\tBroken\tRefreshDocument\tThe database is not available\n",
            {"--source", in(""), "--target", out(""), "--logon", "FreehandSQL"});

    EXPECT_EQ(result.exitCode, kExitSomeFailed);
    ASSERT_GE(result.out.size(), 2u);
    EXPECT_THAT(result.out.front(), StartsWith("Job started at"));
    EXPECT_THAT(result.out.back(), StartsWith("Job finished at"));
    // Reports run in name order (Broken, Sales, Stock), not in the order in which the fixture
    // wrote them. The exact list also shows that the application is neither restarted nor logged
    // on again after an ordinary failure.
    const std::vector<std::string> expected = {
        "Standalone mode",
        "Login ok",
        "Processing: Broken.rep",
        "Open report file",
        "Refreshing report",
        "Calling export routine",
        "Saving to " + out("Broken.xls"),
        StandIn::slotFailureText("The database is not available"),
        "Error while processing " + in("Broken.rep"),
        "Processing: Sales.rep",
        "Open report file",
        "Refreshing report",
        "Calling export routine",
        "Saving to " + out("Sales.xls"),
        "Processing: Stock.rep",
        "Open report file",
        "Refreshing report",
        "Calling export routine",
        "Saving to " + out("Stock.xls"),
        "Closing Business Objects",
    };
    EXPECT_THAT(steps(result), ElementsAreArray(expected));
    // Standard error carries the totals first, then one line for the failed report with its path
    // and reason.
    EXPECT_THAT(result.err,
                ElementsAre(StartsWith("Exported 2 of 3 reports, 1 failed"),
                            "Failed: " + in("Broken.rep") + ": " +
                                StandIn::slotFailureText("The database is not available")));
    EXPECT_EQ(m_folder.read("out\\Sales.xls"), "Excel\r\nSales\r\n");
    EXPECT_THAT(m_standIn.calls(),
                Contains("doc:Stock ExportAsExcel get VT_BYREF|VT_BSTR " + out("Stock.xls")));
    // "Login ok" is logged in this mode too, so only the call list can show that LogOn was not
    // used.
    EXPECT_THAT(m_standIn.calls(), ::testing::Not(Contains(StartsWith("app LogOn"))));
}

// One export format with the file, the server call and the first line of content it must lead to.
// The call text ends in a space because the test appends the output path to it.
struct FormatCase {
    const char* format;
    const char* file;
    const char* call; // the export call as the server received it, without the path
    const char* content;
};

TEST_F(BatchEndToEndTest, UniverseLogsOnThroughTheCmsAndExportsInEachFormat) {
    // PDF is the one format expected as a slot call with a plain string; the other three pass the
    // path by reference in a get call.
    const FormatCase cases[] = {
        {"Excel", "Sales.xls", "doc:Sales ExportAsExcel get VT_BYREF|VT_BSTR ", "Excel"},
        {"PDF", "Sales.pdf", "doc:Sales ExportPdf slot VT_BSTR ", "PDF"},
        {"RTF", "Sales.rtf", "doc:Sales ExportAsRtf get VT_BYREF|VT_BSTR ", "RTF"},
        {"TXT", "Sales.txt", "doc:Sales ExportAsText get VT_BYREF|VT_BSTR ", "TXT"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.format);
        const ProgramRun result =
            run("", universe({"--report", "Sales.rep", "--format", c.format}));

        EXPECT_EQ(result.exitCode, kExitOk);
        EXPECT_THAT(steps(result),
                    ElementsAre("Universe login", "Logging to CMS1", "Login ok",
                                "Processing: Sales.rep", "Open report file", "Refreshing report",
                                "Calling export routine", "Saving to " + out(c.file),
                                "Closing Business Objects"));
        // ElementsAre compares the whole list in order, so an extra, missing or swapped call
        // fails. AppProperty5 has to be set before LogOn, and the refresh has to come before the
        // export. The password must arrive as s3cret, without the line break of its file.
        EXPECT_THAT(m_standIn.calls(),
                    ElementsAre("app AppProperty5 put VT_BOOL VARIANT_FALSE",
                                "app LogOn get VT_BSTR alice VT_BSTR s3cret VT_BSTR CMS1 VT_BSTR "
                                "secWinAD VT_BOOL VARIANT_TRUE VT_BOOL VARIANT_FALSE",
                                "app ApplicationDocuments get",
                                "docs OpenDocument get VT_BSTR " + in("Sales.rep"),
                                "doc:Sales RefreshDocument slot", "doc:Sales DocumentName slot",
                                c.call + out(c.file)));
        EXPECT_EQ(m_folder.read("out\\" + std::string(c.file)),
                  std::string(c.content) + "\r\nSales\r\n");
    }
}

TEST_F(BatchEndToEndTest, StoredPromptValuesAreAppliedBeforeTheRefresh) {
    // The document starts with North, and the argument replaces it. The name in the argument is
    // "Enter region:" with its colon, so the text must be split at the equals sign: "Enter
    // region:=Wést" gives the value "Wést".
    const ProgramRun result = run("var\tSales\tEnter region:\tNorth\t1\n",
                                  universe({"--report", "Sales.rep", "--format", "TXT", "--prompt",
                                            "Enter region:=W\xC3\xA9st"}));

    EXPECT_EQ(result.exitCode, kExitOk);
    EXPECT_THAT(m_standIn.calls(),
                Contains("var:Sales/Enter region: Value put VT_BSTR W\xC3\xA9st"));
    // The call list shows that the value was sent; the exported text shows that the document still
    // held it at the time of the export.
    EXPECT_EQ(m_folder.read("out\\Sales.txt"), "TXT\r\nSales\r\nEnter region:=W\xC3\xA9st\r\n");
}

TEST_F(BatchEndToEndTest, AHungRefreshTimesOutAndTheJobGoesOnWithAFreshApplication) {
    // The refresh of Broken does not return, and the limit is 2 seconds. Sales comes after it, so
    // the test can see whether the job survives the hang.
    const ProgramRun result =
        run("hang\tBroken\tRefreshDocument\n",
            {"--source", in(""), "--target", out(""), "--logon", "FreehandSQL", "--format", "TXT",
             "--report-timeout", "2", "--report", "Broken.rep", "--report", "Sales.rep"});

    EXPECT_EQ(result.exitCode, kExitSomeFailed);
    // After the timeout the job starts a new application and has to log on again, so "Standalone
    // mode" and "Login ok" appear twice. Broken is not tried a second time.
    EXPECT_THAT(steps(result),
                ElementsAre("Standalone mode", "Login ok", "Processing: Broken.rep",
                            "Open report file", "Refreshing report",
                            "Timed out after 2 s while refreshing",
                            "Error while processing " + in("Broken.rep"),
                            "Restarting the report application", "Standalone mode", "Login ok",
                            "Processing: Sales.rep", "Open report file", "Refreshing report",
                            "Calling export routine", "Saving to " + out("Sales.txt"),
                            "Closing Business Objects"));
    EXPECT_EQ(m_folder.read("out\\Sales.txt"), "TXT\r\nSales\r\n");
    EXPECT_FALSE(std::filesystem::exists(m_folder.path() / "out" / "Broken.txt"));
}

TEST_F(BatchEndToEndTest, ARefusedLogonEndsTheJob) {
    const ProgramRun result =
        run("fail\tapp\tLogOn\tWrong user name or password\n", universe({"--report", "Sales.rep"}));

    EXPECT_EQ(result.exitCode, kExitCouldNotRun);
    EXPECT_THAT(result.out, Contains("Login failed"));
    // The application's reason goes to standard error.
    EXPECT_THAT(result.err,
                ElementsAre(::testing::AllOf(StartsWith("vantrel-batch: The logon was refused: "),
                                             ::testing::HasSubstr("Wrong user name or password"))));
    // A refused logon concerns the whole job and not one report, so no document may be opened and
    // nothing exported.
    EXPECT_THAT(m_standIn.calls(), ::testing::Not(Contains(StartsWith("docs OpenDocument"))));
    EXPECT_FALSE(std::filesystem::exists(m_folder.path() / "out" / "Sales.xls"));
}

// This build has no SMTP client, and the desktop application runs once per session: both
// are refused as bad usage before the job starts.
TEST_F(BatchEndToEndTest, MailAndSeveralWorkersAreRefusedBeforeTheJob) {
    struct RefusedCase {
        std::vector<std::string> args;
        std::string says;
    };
    const RefusedCase cases[] = {
        {{"--mail-to", "ops@example.com"}, "mail is not available in this build"},
        {{"--jobs", "2"}, "Cannot run 2 workers on the desktop report application"},
    };
    for (const RefusedCase& c : cases) {
        const ProgramRun result = run("", universe(c.args));
        // The case's expected text is added to the checks because the loop has no trace of its own
        // to tell which case failed.
        EXPECT_EQ(result.exitCode, 64u) << c.says;
        ASSERT_FALSE(result.err.empty()) << c.says;
        EXPECT_THAT(result.err.front(), ::testing::HasSubstr(c.says));
        // Not even the "Job started at" line may appear, which shows that the refusal comes before
        // the job begins.
        EXPECT_THAT(result.out, ::testing::IsEmpty());
    }
}

TEST_F(BatchEndToEndTest, ListCmsReadsTheConnectionFilesOfTheApplicationsProfile) {
    // The key file below holds the single byte E9, which is é in code page 1252 but can be another
    // character elsewhere, so the expected text holds on 1252 only.
    if (GetACP() != 1252)
        GTEST_SKIP() << "the ANSI code page here is " << GetACP() << ", not 1252";
    const std::filesystem::path folder =
        m_folder.path() / "profile" / "My Documents" / "My Business Objects Documents" / "LocData";
    std::filesystem::create_directories(folder);
    m_folder.write("profile\\My Documents\\My Business Objects Documents\\LocData\\a.key",
                   "connection.common.config_name=Caf\xE9\r\n");

    const ProgramRun result =
        run("appvar\tUSERPROFILE\t" + m_folder.file("profile") + "\n", {"--list-cms"});

    EXPECT_EQ(result.exitCode, kExitOk);
    EXPECT_THAT(result.out, ElementsAre("Caf\xC3\xA9"));
    EXPECT_THAT(m_standIn.calls(),
                ElementsAre("app ApplicationVariables get",
                            "vars:app VariableByName get VT_BSTR USERPROFILE",
                            "var:app/USERPROFILE VariableValue get", "app AppMethod25 get"));
}

// The console is set to code page 437, which has no "\u2713": bytes written to it as they are
// would show as other characters. The log lines go to standard output, the messages to
// standard error.
TEST_F(BatchEndToEndTest, AConsoleShowsTheLinesRightWhateverItsCodePage) {
    // The name line gives Sales another document name, and the output file is named after that and
    // not after Sales.rep. The name mixes a check mark with é, which code page 437 does have but
    // under a byte other than its UTF-8 form.
    m_standIn.configure("name\tSales\tVentes \xE2\x9C\x93 \xC3\xA9t\xC3\xA9\n");
    // Read from the screen: the progress line drawn and erased between the log lines leaves
    // text in what the console sent that the screen no longer holds.
    const ConsoleRun job = runInConsole(programFolder() / L"vantrel-batch.exe",
                                        {"--source", in(""), "--target", out(""), "--logon",
                                         "FreehandSQL", "--format", "TXT", "--report", "Sales.rep"},
                                        437, 200);
    // No such report is in the folder, so this run ends with a message on standard error, while
    // the run above covers the lines of standard output.
    const std::string refused = runInPseudoConsole(
        programFolder() / L"vantrel-batch.exe",
        {"--source", in(""), "--target", out(""), "--report", "Caf\xC3\xA9 \xE2\x9C\x93.rep"}, 437);

    EXPECT_THAT(job.screen,
                Contains("Saving to " + out("Ventes \xE2\x9C\x93 \xC3\xA9t\xC3\xA9.txt")));
    EXPECT_THAT(refused,
                HasSubstr("\"Caf\xC3\xA9 \xE2\x9C\x93.rep\" is no report of the source folder"));
}

// The progress line is drawn with no escapes, which Wine's console shows as text, and cut to
// the console's width: a line that wrapped would leave its first row behind at each redraw.
TEST_F(BatchEndToEndTest, AConsoleShowsTheProgressLineAndNothingOfItStaysBehind) {
    m_standIn.configure("");
    // Long enough to overflow the row: "Report 1 of 2: " takes 15 characters and the name 46,
    // together 61 on a console 60 columns wide.
    const std::string longName = "Quarterly sales by region and product line.rep";
    m_folder.write("in\\" + longName, "report");
    const ConsoleRun run =
        runInConsole(programFolder() / L"vantrel-batch.exe",
                     {"--source", in(""), "--target", out(""), "--logon", "FreehandSQL", "--format",
                      "TXT", "--report", "Sales.rep", "--report", longName},
                     437, 60);

    // Cut to 41 characters of the name plus three dots, the line is 15 + 41 + 3 = 59 long and
    // stays within the 60 columns. The long name is report 1 although it was given second, because
    // reports run in name order.
    EXPECT_THAT(run.shown,
                HasSubstr("Report 1 of 2: Quarterly sales by region and product lin..."));
    EXPECT_THAT(run.shown, HasSubstr("Report 2 of 2: Sales.rep"));
    // "[K" is the visible end of the escape sequence that erases a line.
    EXPECT_THAT(run.shown, ::testing::Not(HasSubstr("[K")));
    // rfind takes the last drawing of the progress line, which must come before the totals:
    // nothing may be redrawn after them.
    EXPECT_LT(run.shown.rfind("Report 2 of 2"), run.shown.find("Exported 2 of 2 reports"));
    EXPECT_THAT(run.screen, Contains(StartsWith("Exported 2 of 2 reports, 0 failed")));
    // What was sent must contain the progress line, as checked above, but no row of the final
    // screen may. Both checks are needed, since a line that was never drawn would pass this one
    // alone.
    EXPECT_THAT(run.screen, ::testing::Each(::testing::Not(HasSubstr(" of 2: "))));
}

// Typed on a console, the password arrives whole whatever the console's code page.
TEST_F(BatchEndToEndTest, APasswordTypedOnTheConsoleIsAskedForAndNotShown) {
    m_standIn.configure("");
    const std::string screen =
        runInPseudoConsole(programFolder() / L"vantrel-batch.exe",
                           {"--source", in(""), "--target", out(""), "--report", "Sales.rep",
                            "--user", "alice", "--password-stdin", "--cms", "CMS1"},
                           437, "p\xC3\xA4ss-\xE2\x9C\x93\r");

    EXPECT_THAT(screen, HasSubstr("Password:"));
    // Only the plain ASCII middle of the password is searched for. An echo could show the other
    // characters differently on this code page, and a search for the whole password would then
    // miss it.
    EXPECT_THAT(screen, ::testing::Not(HasSubstr("ss-")));
    EXPECT_THAT(m_standIn.calls(),
                Contains(HasSubstr("VT_BSTR alice VT_BSTR p\xC3\xA4ss-\xE2\x9C\x93 VT_BSTR CMS1")));
}

} // namespace
} // namespace vantrel::windows_test
