/*
 * Runs the batch command inside the test process, from an argument list to its exit status, with a
 * scripted report application, a fake process table and a fixed clock in place of the real ones. A
 * test arranges the fixture's members, calls run, then reads the captured output and error text,
 * the calls the scripted world recorded and the engine options the command asked for. Run builds a
 * new environment and empties both streams each time, so output checks see the latest run alone,
 * while the scripted world is shared by the runs of one test.
 */
#include "cli/BatchCommand.h"

#include "LinesOf.h"
#include "TempFolder.h"
#include "batch/GeneralDateText.h"
#include "cli/ExitStatus.h"
#include "env/Cms.h"
#include "env/PathJoin.h"
#include "support/FakeProcessTable.h"
#include "support/FixedClock.h"
#include "support/ScriptedWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace vantrel::cli {
namespace {

using support::ScriptedCall;
using support::ScriptedDocument;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace fs = std::filesystem;

// Goes through char8_t because a path built from plain char is read in the platform's narrow
// encoding, which need not be UTF-8.
fs::path utf8Path(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

// Month, day, minute and second parts include single digits, so a missing leading zero would show:
// the file affix must read 2007-09-06 14-05-09.
const batch::LocalDateTime kMoment{2007, 9, 6, 14, 5, 9};

// Connection files in memory, keyed by folder; a file without lines cannot be read.
class MemoryConnectionFolder : public env::ConnectionFolder {
public:
    // A folder that is not a key here makes listFiles throw, while a key with an empty list stands
    // for an empty folder.
    std::map<std::string, std::vector<std::string>> folders;
    // Leaving a listed path out of this map is how a test makes one connection file unreadable.
    std::map<std::string, std::vector<std::string>> files;

    std::vector<std::string> listFiles(const std::string& folder) override {
        auto it = folders.find(folder);
        if (it == folders.end())
            throw std::runtime_error("no folder " + folder);
        return it->second;
    }
    std::vector<std::string> readLines(const std::string& path) override {
        auto it = files.find(path);
        if (it == files.end())
            throw std::runtime_error("cannot read " + path);
        return it->second;
    }
};

// vantrel-batch over the scripted report application, on a source folder of three reports
// (listed A.rep, b.rep, c.REP), a text file and a folder that looks like a report.
class BatchCommandTest : public ::testing::Test {
protected:
    // The reports are written in the order b, A, c, while the tests expect A, b, c, so passing
    // depends on the command's own ordering and not on creation order.
    BatchCommandTest() {
        source = temp.folder("in");
        target = temp.folder("out");
        for (const char* name : {"b.rep", "A.rep", "c.REP"}) {
            temp.write(std::string("in/") + name, "");
            // The document's name is the first letter of its file name, and outputs are named
            // after it: "c.REP" becomes "c" and exports to c.xls or c.txt.
            world.addDocument(inSource(name), {std::string(name).substr(0, 1), {}});
        }
        temp.write("in/notes.txt", "");
        // A folder with a report's extension: it must be left out of a full run, and it doubles as
        // the path that is a folder in the bad usage cases.
        temp.folder("in/d.rep");
        // Two processes with the same third value but different names, so a test can tell that the
        // one with id 7 is ended and id 8 is left alone.
        processes.processes = {{"busobj.exe", 7, "1000"}, {"other", 8, "1000"}};
        // The command line checks that each export left a file, so the scripted ones write one.
        world.writeExports = true;
    }

    // Standard input is rebuilt from the input member on each call, so a second run in the same
    // test reads the same text from its start again.
    int run(std::vector<std::string> args) {
        std::istringstream in(input);
        out.str("");
        err.str("");
        CliEnvironment environment{in,
                                   out,
                                   err,
                                   [this](const reportapp::EngineOptions& o) {
                                       // Keeps the options the command built, callbacks included,
                                       // so tests can both check them and call rowsWritten as an
                                       // engine would.
                                       engineAsked = o;
                                       // A non-empty text makes the factory throw in place of
                                       // giving a report application, which is how a test imitates
                                       // an engine that cannot be had.
                                       if (!factoryError.empty())
                                           throw std::invalid_argument(factoryError);
                                       return std::make_unique<support::ScriptedFactory>(world);
                                   },
                                   processes,
                                   clock,
                                   connections,
                                   false,
                                   false,
                                   terminal,
                                   [this] { return terminalColumns; }};
        // The environment refers to the local input stream, so the command has to finish inside
        // this call and must not outlive it.
        return BatchCommand(environment).run(args);
    }
    // The smallest full job: folders and a CMS but no user or password. Extra arguments are
    // appended, so they come after the common ones.
    std::vector<std::string> jobArgs(std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--source", source, "--target", target, "--cms", "DemoCMS"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    // Full paths in the source and target folders, joined as the job joins them.
    std::string inSource(const std::string& name) const { return env::joinPath(source, name); }
    std::string inTarget(const std::string& name) const { return env::joinPath(target, name); }
    std::vector<std::string> outLines() const { return linesOf(out.str()); }

    TempFolder temp;
    std::string source;
    std::string target;
    support::ScriptedWorld world;
    support::FakeProcessTable processes;
    // Start and finish read the same moment, which makes the log's two time lines predictable and
    // the reported duration 0 s.
    support::FixedClock clock{kMoment};
    MemoryConnectionFolder connections;
    std::string input;
    std::string factoryError;
    bool terminal = false; // whether standard error stands for a terminal
    // Handed over as a callback rather than a value, so a test may change it between two runs.
    std::size_t terminalColumns = 0;
    reportapp::EngineOptions engineAsked;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(BatchCommandTest, ExportsEveryReportOfTheFolderInListOrder) {
    // Carriage return, line feed and the second line must all be dropped: the logon below expects
    // exactly "s3cret".
    input = "s3cret\r\nnext line\n";
    EXPECT_EQ(run(jobArgs({"--user", "jo", "--password-stdin"})), kExitOk) << err.str();
    // No space stands between "at" and the date in the expected lines, so the two texts are joined
    // directly.
    const std::string at = batch::GeneralDateText(kMoment);
    std::vector<std::string> expected{"Job started at" + at, "Universe login", "Logging to DemoCMS",
                                      "Login ok"};
    for (const char* name : {"A.rep", "b.rep", "c.REP"}) {
        // Takes the first character alone, so "A.rep" gives "A" and the expected output A.xls.
        // Without --format the extension is .xls.
        const std::string base(name, 1);
        for (const std::string& line :
             {"Processing: " + std::string(name), std::string("Open report file"),
              std::string("Refreshing report"), std::string("Calling export routine"),
              "Saving to " + inTarget(base + ".xls")})
            expected.push_back(line);
    }
    expected.push_back("Closing Business Objects");
    expected.push_back("Job finished at" + at);
    EXPECT_EQ(outLines(), expected);
    EXPECT_EQ(err.str(), "Exported 3 of 3 reports, 0 failed, in 0 s\n");
    // User, password and system come from the arguments and standard input. No argument sets the
    // last three values, so this also pins the defaults.
    EXPECT_THAT(world.callsOf({"LogOn"}),
                ElementsAre(ScriptedCall{
                    "LogOn", {"jo", "s3cret", "DemoCMS", "secWinAD", "True", "False"}}));
    // Of the two processes in the table, busobj.exe with id 7 is ended and the other one is not.
    EXPECT_EQ(processes.ended, std::vector<std::uint64_t>{7});
    // Without --engine the command passes no choice on, leaving it to the factory.
    EXPECT_FALSE(engineAsked.engine);
}

// On a terminal one progress line is redrawn in place, cut to the terminal's width, and taken
// away before the summary; the log on standard output stays as it is.
TEST_F(BatchCommandTest, ATerminalShowsTheReportUnderWayAndItsRows) {
    terminal = true;
    terminalColumns = 40;
    // Runs before the scripted export and reports rows the way a writing engine would: 4096 for
    // A.txt and 12 for the other report. The test on rowsWritten avoids calling an empty callback.
    world.beforeCall = [this](const support::ScriptedCall& call) {
        if (call.operation == "ExportAsText" && engineAsked.rowsWritten)
            engineAsked.rowsWritten(call.args.at(0) == inTarget("A.txt") ? 4096 : 12);
    };
    EXPECT_EQ(run(jobArgs({"--report", "c.REP", "--report", "A.rep", "--format", "TXT"})), kExitOk);
    const std::string shown = err.str();
    const std::string blanks(20, ' ');
    // "Report 1 of 2: A.rep" is 20 characters long, so 20 blanks between two carriage returns wipe
    // it before the next text is drawn.
    EXPECT_THAT(shown, ::testing::StartsWith("\rReport 1 of 2: A.rep\r" + blanks + "\r"));
    // This text has 39 characters and fits a terminal of 40 columns, one column staying free.
    EXPECT_THAT(shown, HasSubstr("\rReport 1 of 2: A.rep, 4096 rows written\r"));
    EXPECT_THAT(shown, HasSubstr("\rReport 2 of 2: c.REP, 12 rows written\r"));
    // The last progress text, "Report 2 of 2: c.REP, 12 rows written", has 37 characters. It must
    // be blanked in full, or its tail would stay visible behind the summary.
    EXPECT_THAT(shown, ::testing::EndsWith("\r" + std::string(37, ' ') +
                                           "\rExported 2 of 2 reports, 0 failed, in 0 s\n"));
    EXPECT_THAT(outLines(), ::testing::Contains("Processing: c.REP"));
    // A carriage return in the log would mean that progress text had leaked into standard output.
    EXPECT_EQ(out.str().find('\r'), std::string::npos);

    // A narrower terminal cuts the report's name, keeping the rows.
    terminalColumns = 39;
    // At 39 columns the 39-character text no longer fits. Shortening "A.rep" to "A..." gives 38
    // characters, which again leaves one column free.
    EXPECT_EQ(run(jobArgs({"--report", "A.rep", "--format", "TXT"})), kExitOk);
    EXPECT_THAT(err.str(), HasSubstr("\rReport 1 of 1: A..., 4096 rows written\r"));

    // A pipe or a file gets none of it.
    terminal = false;
    EXPECT_EQ(run(jobArgs({"--report", "A.rep", "--format", "TXT"})), kExitOk);
    EXPECT_EQ(err.str(), "Exported 1 of 1 report, 0 failed, in 0 s\n");
}

TEST_F(BatchCommandTest, SelectedReportsRunInListOrder) {
    EXPECT_EQ(run(jobArgs({"--report", "c.REP", "--report", "A.rep", "--format", "TXT"})), kExitOk);
    // The options name c.REP first, yet A.rep is opened and exported before c.REP is opened:
    // selection filters the list and does not reorder it.
    EXPECT_THAT(world.callsOf({"OpenDocument", "ExportAsText"}),
                ElementsAre(ScriptedCall{"OpenDocument", {inSource("A.rep")}},
                            ScriptedCall{"ExportAsText", {inTarget("A.txt")}},
                            ScriptedCall{"OpenDocument", {inSource("c.REP")}},
                            ScriptedCall{"ExportAsText", {inTarget("c.txt")}}));
}

// Engines take full output paths only, so a relative target is taken from the current folder.
TEST_F(BatchCommandTest, ARelativeTargetBecomesAFullPath) {
    // The current folder belongs to the whole process. It is put back before the checks, since the
    // ASSERT below may leave the test early and would otherwise leave later tests in the wrong
    // folder.
    const fs::path before = fs::current_path();
    fs::current_path(temp.str());
    const int status = run({"--source", source, "--target", "./out/", "--report", "A.rep",
                            "--format", "TXT", "--logon", "FreehandSQL"});
    fs::current_path(before);
    EXPECT_EQ(status, kExitOk) << err.str();
    const auto exports = world.callsOf({"ExportAsText"});
    ASSERT_EQ(exports.size(), 1u);
    const fs::path written = utf8Path(exports[0].args.at(0));
    EXPECT_TRUE(written.is_absolute()) << written;
    EXPECT_EQ(written.filename(), "A.txt");
    // Asks the file system whether both paths are one folder, because "./out/" made absolute may
    // be spelt differently from target.
    EXPECT_TRUE(fs::equivalent(written.parent_path(), utf8Path(target))) << written;
}

TEST_F(BatchCommandTest, SettingsReachTheJob) {
    EXPECT_EQ(
        run(jobArgs({"--report", "A.rep", "--format", "PDF", "--affix", "DateTime", "--affix-after",
                     "--logon", "FreehandSQL", "--engine", "local", "--profile", "/prof",
                     "--max-result-size", "1M", "--min-temp-free", "2G"})),
        kExitOk);
    // LogOn is in the filter though none is expected: the single ExportPdf in the result proves
    // that a standalone job made no logon. The time in the name is written with hyphens in place
    // of colons.
    EXPECT_THAT(world.callsOf({"LogOn", "ExportPdf"}),
                ElementsAre(ScriptedCall{"ExportPdf", {inTarget("A_2007-09-06 14-05-09.pdf")}}));
    EXPECT_THAT(outLines(), ::testing::Contains("Standalone mode"));
    EXPECT_EQ(engineAsked.engine, reportapp::Engine::Local);
    EXPECT_EQ(engineAsked.profileFolder, "/prof");
    // The suffixes count in powers of 1024: 1M is 2^20 = 1,048,576 bytes and 2G is 2 * 2^30 =
    // 2,147,483,648 bytes.
    EXPECT_EQ(engineAsked.resultStore,
              (reportapp::ResultStoreLimits{std::uint64_t{1} << 20, std::uint64_t{2} << 30}));
}

TEST_F(BatchCommandTest, PromptsFillTheTableSilentlyAndAreApplied) {
    // Registers A.rep again, now with two prompts. Region gets a preset value from the command
    // line, while Year has none and must keep its "1".
    world.addDocument(inSource("A.rep"), {"A", {{"Region", "South", true}, {"Year", "1", true}}});
    EXPECT_EQ(run(jobArgs({"--report", "A.rep", "--prompt", "Region=North"})), kExitOk);
    // Year appears in no line: the log names prompts that were set, and a prompt left at its own
    // value passes without a message.
    EXPECT_THAT(outLines(),
                ElementsAre(HasSubstr("Job started at"), "Universe login", "Logging to DemoCMS",
                            "Login ok", "Processing: A.rep", "Open report file", "Setting prompts",
                            "Set prompt Region to North", "Refreshing report",
                            "Calling export routine", "Saving to " + inTarget("A.xls"),
                            "Closing Business Objects", HasSubstr("Job finished at")));
    EXPECT_EQ(world.lastValues(inSource("A.rep")),
              (std::map<std::string, std::string>{{"Region", "North"}, {"Year", "1"}}));
}

// A job file without a report key runs every report of the folder and "report = []" none;
// its prompt values are applied unless it says apply-prompts = false.
TEST_F(BatchCommandTest, AJobFileSaysWhichReportsRunAndWhetherItsPromptsApply) {
    world.addDocument(inSource("A.rep"), {"A", {{"Region", "South", true}}});
    struct Case {
        const char* keys;
        std::vector<std::string> processed;
        bool promptsSet;
        int status = kExitOk;
    };
    // The keys are added to the folders and CMS that jobArgs gives. In TOML a key after a table
    // header belongs to that table, so apply-prompts has to stand above [prompt]. The empty list
    // expects its own exit status, as no report is left to run.
    const Case cases[] = {
        {"", {"Processing: A.rep", "Processing: b.rep", "Processing: c.REP"}, false},
        {"report = []", {}, false, batch::kExitNothingToRun},
        {"report = [\"A.rep\"]\n[prompt]\nRegion = \"North\"", {"Processing: A.rep"}, true},
        {"report = [\"A.rep\"]\napply-prompts = false\n[prompt]\nRegion = \"North\"",
         {"Processing: A.rep"},
         false},
    };
    for (const Case& c : cases) {
        // The same file is overwritten for each case, so a case cannot see the keys of the one
        // before.
        const std::string job = temp.write("job.toml", c.keys);
        EXPECT_EQ(run(jobArgs({"--job", job})), c.status) << c.keys << err.str();
        const std::vector<std::string> lines = outLines();
        std::vector<std::string> processed;
        for (const std::string& line : lines)
            if (line.rfind("Processing: ", 0) == 0)
                processed.push_back(line);
        // Compares the whole list, so a report that ran without being asked for fails the case
        // just as a missing one does.
        EXPECT_EQ(processed, c.processed) << c.keys;
        // Counts rather than searches, so a value that was applied twice fails too.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Set prompt Region to North"),
                  c.promptsSet ? 1 : 0)
            << c.keys;
    }
}

TEST_F(BatchCommandTest, ExitStatusTellsHowTheJobEnded) {
    // The second refresh fails, which is b.rep in list order. The job goes on and ends with the
    // status for some failed reports.
    world.addFailure({"RefreshDocument", "Query failed", 1000, std::nullopt, 2, 0});
    EXPECT_EQ(run(jobArgs()), kExitSomeFailed);
    EXPECT_THAT(outLines(), ::testing::Contains("Error while processing " + inSource("b.rep")));

    // A refused logon ends the log at "Login failed": no report is processed and no "Job finished
    // at" line follows.
    world.failAlways("LogOn", "Wrong password");
    EXPECT_EQ(run(jobArgs()), kExitCouldNotRun);
    EXPECT_THAT(outLines(), ElementsAre(HasSubstr("Job started at"), "Universe login",
                                        "Logging to DemoCMS", "Login failed"));
}

// The factory's exception must end as a message and an exit status. Standard output stays empty
// because the log has not begun when the engine is made.
TEST_F(BatchCommandTest, NoReportApplicationEndsBeforeTheJob) {
    factoryError = "The automation engine \"com\" is built on Windows only";
    EXPECT_EQ(run(jobArgs({"--engine", "com"})), kExitCouldNotRun);
    EXPECT_EQ(out.str(), "");
    EXPECT_THAT(err.str(), HasSubstr("built on Windows only"));
}

TEST_F(BatchCommandTest, PasswordComesFromTheFirstLineOfItsFile) {
    // The same rule as for standard input: the first line counts, without its carriage return, and
    // the second is ignored.
    const std::string file = temp.write("pw.txt", "from file\r\nsecond\n");
    EXPECT_EQ(run(jobArgs({"--report", "A.rep", "--password-file", file})), kExitOk);
    // Must stop the test when there was no logon, since the next line indexes the first call.
    ASSERT_EQ(world.callsOf({"LogOn"}).size(), 1u);
    EXPECT_EQ(world.callsOf({"LogOn"})[0].args[1], "from file");
    EXPECT_EQ(out.str().find("from file"), std::string::npos);
}

TEST_F(BatchCommandTest, BadUsageNamesTheCauseInOneLine) {
    const std::string folder = inSource("d.rep");
    // Single quotes make a TOML literal string, so a backslash in the path is not read as an
    // escape.
    const std::string passwordInFolder =
        temp.write("folder-password.toml", "password-file = '" + folder + "'\n");
    // Pairs of arguments and a text the error must hold. The folder cases reach the password file
    // through its option, the reader's option and a job file, and all three must give the same
    // message.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {jobArgs({"--report", "e.rep"}), "\"e.rep\""},
        {jobArgs({"--report", "d.rep"}), "\"d.rep\""},
        {{"--source", inSource("missing")}, inSource("missing")},
        {jobArgs({"--password-file", inSource("none.txt")}), inSource("none.txt")},
        {{"--format", "Word"}, "Word"},
        {jobArgs({"--password-file", folder}),
         "Cannot read the password file \"" + folder + "\": it is a folder"},
        {jobArgs({"--read-prompts", "--reader-password-file", folder}),
         "Cannot read the password file \"" + folder + "\": it is a folder"},
        {jobArgs({"--job", passwordInFolder}),
         "Cannot read the password file \"" + folder + "\": it is a folder"},
        {jobArgs({"--job", source}), "Cannot open job file \"" + source + "\": it is a folder"},
    };
    for (const auto& [args, mentions] : cases) {
        EXPECT_EQ(run(args), kExitUsage) << mentions;
        EXPECT_EQ(out.str(), "");
        EXPECT_THAT(err.str(), HasSubstr(mentions));
        EXPECT_THAT(err.str(), ::testing::EndsWith("\nRun with --help for more information.\n"));
    }
    // Checked once after all the cases: bad usage has to be found before the report application
    // receives any call.
    EXPECT_TRUE(world.calls().empty());
}

TEST_F(BatchCommandTest, ReadPromptsWalksTheSelectedReportsWithTheReadersLogon) {
    // Total is marked false and must not be listed. Region comes up again in b.rep but is printed
    // once, for A.rep. The prompt "Never" belongs to a report that is not selected.
    world.addDocument(inSource("A.rep"), {"A", {{"Region", "", true}, {"Total", "", false}}});
    world.addDocument(inSource("b.rep"), {"b", {{"Month", "", true}, {"Region", "", true}}});
    world.addDocument(inSource("c.REP"), {"c", {{"Never", "", true}}});
    // Both passwords are supplied so that the logon shows which one wins: the reader's. The user
    // "jo" is taken from the job's options, since no reader's user is given.
    input = "job password\n";
    const std::string readerPassword = temp.write("reader.txt", "reader password\n");
    EXPECT_EQ(run(jobArgs({"--read-prompts", "--report", "b.rep", "--report", "A.rep", "--user",
                           "jo", "--password-stdin", "--reader-system", "Other",
                           "--reader-password-file", readerPassword})),
              kExitOk)
        << err.str();
    EXPECT_THAT(outLines(), ElementsAre("Universe login", "Login ok", "Processing: A.rep",
                                        "Reading prompt: Region", "Processing: b.rep",
                                        "Reading prompt: Month", "Closing Business Objects"));
    EXPECT_THAT(world.callsOf({"LogOn"}),
                ElementsAre(ScriptedCall{
                    "LogOn", {"jo", "reader password", "Other", "secWinAD", "True", "False"}}));
    EXPECT_EQ(processes.ended, std::vector<std::uint64_t>{7});

    // Here the application cannot even be created. The log still says "Login failed" and the
    // status is that of a job that could not run.
    world.failAlways("Create", "No report application is installed");
    EXPECT_EQ(run(jobArgs({"--read-prompts"})), kExitCouldNotRun);
    EXPECT_THAT(outLines(), ::testing::Contains("Login failed"));
}

TEST_F(BatchCommandTest, ListCmsPrintsOneLinePerConnectionFile) {
    world.setApplicationVariable("USERPROFILE", "/prof");
    const std::string folder = env::connectionFolderPath("/prof");
    // The listing is out of alphabetical order and "broken" has no lines, so reading it throws.
    // The output must follow this listing, not a sorted one.
    connections.folders[folder] = {folder + "b", folder + "a", folder + "broken", folder + "c"};
    connections.files[folder + "a"] = {"x=1", "connection.common.config_name=DemoCMS"};
    connections.files[folder + "b"] = {"connection.common.config_name=Zeta=2"};
    connections.files[folder + "c"] = {"nothing here"};
    EXPECT_EQ(run({"--list-cms"}), kExitOk);
    // A value ends at its next equals sign, so "Zeta=2" prints as "Zeta". The unreadable file and
    // the file without the key each print an empty line, which keeps one line per file.
    EXPECT_THAT(outLines(), ElementsAre("Zeta", "DemoCMS", "", ""));
    EXPECT_EQ(err.str(), "Error while reading CMS keys\n");

    // Without the application the profile variable cannot be asked for, so nothing is listed and
    // the reason goes to standard error.
    world.failAlways("Create", "No report application is installed");
    EXPECT_EQ(run({"--list-cms"}), kExitCouldNotRun);
    EXPECT_EQ(out.str(), "");
    EXPECT_THAT(err.str(), HasSubstr("No report application is installed"));
}

TEST_F(BatchCommandTest, HelpAndVersionGoToStandardOutput) {
    EXPECT_EQ(run({"--help"}), kExitOk);
    EXPECT_THAT(out.str(), HasSubstr("--password-stdin"));
    EXPECT_EQ(run({"--version"}), kExitOk);
    EXPECT_THAT(out.str(), HasSubstr("vantrel-batch "));
    EXPECT_EQ(err.str(), "");
}

} // namespace
} // namespace vantrel::cli
