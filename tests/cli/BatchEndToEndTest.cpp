/*
 * Starts the built vantrel-batch program as a child process and judges it from outside, by its
 * exit status, its two output streams and the files it leaves. The base fixture makes temporary
 * folders and a fixed environment and hands the arguments to the child; derived fixtures add
 * broken reports beside a small SQLite database, and jobs long enough to be stopped by a signal.
 * jobBody checks the frame of a log, where the times vary, and returns the steps inside it for
 * exact comparison. Serial and parallel runs are compared through recordOf, which first replaces
 * times and durations by fixed letters.
 */
#include "ChildProcess.h"
#include "LinesOf.h"
#include "TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

// vantrel-batch as a scheduler runs it: a child process with a fixed environment, on the
// example reports and on small broken fixtures, its exported files read back by tools
// that others wrote.
namespace vantrel::cli {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;

// The folder comes from a macro that the build defines, so the tests do not depend on the folder
// they are started in.
const std::string kExamples = VANTREL_EXAMPLES;
const std::string kReports = kExamples + "/reports";
// A distinctive text, so that finding it anywhere in the program's output can only mean that the
// password was printed.
const std::string kPassword = "Pa55-never-shown";
// "Job started at" and "Job finished at" carry the C locale's short date and long time.
const std::string kDatePattern =
    "[0-9][0-9]/[0-9][0-9]/[0-9][0-9]( [0-9][0-9]:[0-9][0-9]:[0-9][0-9])?";

// Binary mode keeps carriage returns, which the expected texts contain. A file that cannot be
// opened reads as an empty string, so a missing output shows up as a failed comparison and not as
// an exception.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The lines one report adds to the log when it is exported to `output`.
std::vector<std::string> exportedLines(const std::string& entry, const std::string& output,
                                       bool prompts = false) {
    // A plain export gives five lines: processing, opening, refreshing, exporting and saving. With
    // prompts a sixth stands between opening and refreshing.
    std::vector<std::string> lines{"Processing: " + entry, "Open report file"};
    if (prompts)
        lines.push_back("Setting prompts");
    lines.insert(lines.end(),
                 {"Refreshing report", "Calling export routine", "Saving to " + output});
    return lines;
}

// Without a line feed, find returns npos and substr then gives the whole text.
std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// Uses UTC because the child runs with TZ=UTC; local time could give another day. The text takes
// ten characters and a terminating zero, which fit the buffer of 16.
std::string dateUtc(std::time_t moment) {
    std::tm tm{};
    gmtime_r(&moment, &tm);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
    return text;
}

// Gives each test its own home, target and profile below one temporary folder, so that tests share
// no output and do not depend on the real user's home. The home stays empty, which also makes it a
// profile without connections.
class BatchEndToEnd : public ::testing::Test {
protected:
    BatchEndToEnd() {
        home = temp.folder("home");
        target = temp.folder("out");
        profile = temp.folder("profile");
        // The profile is copied so that the program works on a copy and the example files are not
        // touched by a run.
        fs::copy(kExamples + "/profile", profile, fs::copy_options::recursive);
    }

    // Every argument is passed explicitly; unlike the helpers below, this adds no engine, folder
    // or logon of its own.
    ChildResult batch(const std::vector<std::string>& args, const std::string& input = "") {
        return runChild(VANTREL_BATCH, args, environment(), input);
    }
    // The child's settings are spelt out here. LC_ALL=C and TZ=UTC fix the form of the log's dates
    // and the day used in file names, and the expected texts rely on both.
    std::vector<std::string> environment() const {
        return {"LC_ALL=C", "TZ=UTC", "HOME=" + home, "PATH=/usr/bin:/bin",
                "LSAN_OPTIONS=suppressions=" VANTREL_LSAN_SUPPRESSIONS};
    }
    // A job on the example reports, logged on to the example CMS.
    ChildResult examples(std::vector<std::string> extra, const std::string& into = "") {
        // An empty "into" means the fixture's target. Extra arguments follow the common ones, and
        // the password goes through standard input, where no process list shows it.
        std::vector<std::string> args{
            "--engine",        "local",   "--profile", profile,
            "--source",        kReports,  "--target",  into.empty() ? target : into,
            "--cms",           "DemoCMS", "--user",    "demo",
            "--password-stdin"};
        args.insert(args.end(), extra.begin(), extra.end());
        return batch(args, kPassword + "\n");
    }
    // What a tool that others wrote prints for a file.
    static std::string readBack(const std::string& tool, std::vector<std::string> args) {
        // The tools run under a UTF-8 locale, unlike the program itself, so that names such as
        // "Südwest" can be compared as they are written here.
        const ChildResult result = runChild(tool, args, {"LC_ALL=C.UTF-8", "PATH=/usr/bin:/bin"});
        EXPECT_EQ(result.status, 0) << tool << ": " << result.err;
        return result.out;
    }
    std::string output(const std::string& name) const { return target + "/" + name; }

public:
    // One shard of a folder's reports, exported to a target of its own.
    ChildResult runShard(const std::string& source, const std::string& shard) {
        // The counter gives "shard 1", "shard 2" and so on, so that no run finds the outputs of an
        // earlier one in its target.
        const std::string into = temp.folder("shard " + std::to_string(++m_shardRuns));
        return batch({"--engine", "local", "--profile", profile, "--source", source, "--target",
                      into, "--logon", "FreehandSQL", "--format", "TXT", "--shard", shard});
    }

protected:
    // Checks the frame of a job's log and gives the lines between "Login ok" and
    // "Closing Business Objects".
    static std::vector<std::string> jobBody(const ChildResult& result,
                                            const std::vector<std::string>& logon) {
        // The frame takes four lines beside the logon lines: start, "Login ok", closing and
        // finish. With the two Universe lines a log needs at least six lines, and the body starts
        // at index 4.
        std::vector<std::string> lines = linesOf(result.out);
        EXPECT_GE(lines.size(), logon.size() + 4) << result.out;
        // The check above records a failure but does not leave the function, and ASSERT macros
        // cannot be used in a function that returns a value. Without this return the indexes below
        // could run past the end of a short log.
        if (lines.size() < logon.size() + 4)
            return {};
        EXPECT_THAT(lines.front(), MatchesRegex("Job started at" + kDatePattern));
        EXPECT_THAT(std::vector<std::string>(lines.begin() + 1, lines.begin() + 1 + logon.size()),
                    ElementsAreArray(logon));
        EXPECT_EQ(lines[logon.size() + 1], "Login ok");
        EXPECT_EQ(lines[lines.size() - 2], "Closing Business Objects");
        EXPECT_THAT(lines.back(), MatchesRegex("Job finished at" + kDatePattern));
        return std::vector<std::string>(lines.begin() + 2 + logon.size(), lines.end() - 2);
    }

    TempFolder temp;
    std::string home;
    std::string target;
    std::string profile;
    // Starts at 0 and is raised before use, so the first shard folder is number 1.
    int m_shardRuns = 0;
};

// The logon lines jobBody expects directly after the start line of a job that logs on to the
// example CMS.
const std::vector<std::string> kUniverseLogon{"Universe login", "Logging to DemoCMS"};
// A standalone job shows this one line in place of the two above, and "Login ok" follows it as
// well.
const std::vector<std::string> kStandalone{"Standalone mode"};

TEST_F(BatchEndToEnd, ExportsEveryExampleReportThroughTheExampleCms) {
    const ChildResult result = examples({"--format", "TXT"});
    EXPECT_EQ(result.status, 0) << result.err;
    // The seconds depend on the machine, so they are matched as digits. The pattern has to match
    // the whole text, so any further line on standard error would fail it.
    EXPECT_THAT(result.err,
                ::testing::MatchesRegex("Exported 5 of 5 reports, 0 failed, in [0-9]+ s\n"));
    // The expected log is built in the folder's order, with five lines for each of the five
    // reports, 25 in all.
    std::vector<std::string> expected;
    for (const char* name : {"Monthly Summary", "Product Sales", "Regional Sales",
                             "Sales by Region", "Top Products"}) {
        const auto lines =
            exportedLines(std::string(name) + ".rep", output(std::string(name) + ".txt"));
        expected.insert(expected.end(), lines.begin(), lines.end());
        EXPECT_TRUE(fs::is_regular_file(output(std::string(name) + ".txt"))) << name;
    }
    EXPECT_EQ(jobBody(result, kUniverseLogon), expected);
    // The password reaches the program through standard input in this run, so its absence here
    // shows that logging on does not echo it.
    EXPECT_THAT(result.out, Not(HasSubstr(kPassword)));
    // Pins the text format: cells are separated by tabs and rows end in a carriage return and a
    // line feed.
    EXPECT_THAT(readFile(output("Sales by Region.txt")),
                ::testing::StartsWith("Region\tManager\tUnits\tRevenue\r\n"));
    // The program runs in the C locale, yet the umlauts must come out as UTF-8.
    EXPECT_THAT(readFile(output("Sales by Region.txt")), HasSubstr("Südwest\tR. Müller\t"));
}

// The words are read without regard to letter case.
TEST_F(BatchEndToEnd, FreehandSqlNeedsNoCms) {
    // The profile is the empty home, so there is no connection file to fall back on. No engine is
    // named either, which shows that the default one can run this job.
    const ChildResult result =
        batch({"--profile", home, "--source", kReports, "--report", "Sales by Region.rep",
               "--target", target, "--format", "txt", "--logon", "freehandsql"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(jobBody(result, kStandalone),
              exportedLines("Sales by Region.rep", output("Sales by Region.txt")));
}

TEST_F(BatchEndToEnd, SelectedReportsRunInTheFoldersOrder) {
    // Asks for the later report first; the log must still show Monthly Summary before Top
    // Products.
    const ChildResult result = examples(
        {"--report", "Top Products.rep", "--report", "Monthly Summary.rep", "--format", "TXT"});
    EXPECT_EQ(result.status, 0) << result.err;
    std::vector<std::string> processed;
    for (const std::string& line : linesOf(result.out))
        if (line.rfind("Processing: ", 0) == 0)
            processed.push_back(line);
    EXPECT_THAT(processed,
                ElementsAre("Processing: Monthly Summary.rep", "Processing: Top Products.rep"));
    // Counts the entries of the target: two selected reports must leave two files and nothing
    // else.
    EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 2);
}

TEST_F(BatchEndToEnd, PromptValuesReachTheExportedRows) {
    const ChildResult result = examples(
        {"--report", "Product Sales.rep", "--format", "TXT", "--prompt", "Category=Seating",
         "--prompt", "From month (YYYY-MM)=2025-01", "--prompt", "To month (YYYY-MM)=2025-12"});
    EXPECT_EQ(result.status, 0) << result.err;
    // Starts from the usual six lines of a report with prompts and drops the last three, refresh,
    // export and save. What remains is processing, opening and "Setting prompts", after which the
    // lines for the three values and the real ending are added.
    std::vector<std::string> expected = exportedLines("Product Sales.rep", "", true);
    expected.pop_back();
    expected.pop_back();
    expected.pop_back();
    expected.insert(expected.end(),
                    {"Set prompt Category to Seating", "Set prompt From month (YYYY-MM) to 2025-01",
                     "Set prompt To month (YYYY-MM) to 2025-12", "Refreshing report",
                     "Calling export routine", "Saving to " + output("Product Sales.txt")});
    // Also fixes the order in which the values are set, which here equals the order of the
    // options.
    EXPECT_EQ(jobBody(result, kUniverseLogon), expected);
    // The log could claim values that never reached the query, so the rows are checked too:
    // seating products must be there and lamps must not.
    const std::string rows = readFile(output("Product Sales.txt"));
    EXPECT_THAT(rows, HasSubstr("\nDune Armchair\t"));
    EXPECT_THAT(rows, HasSubstr("\nFjord Sofa\t"));
    EXPECT_THAT(rows, Not(HasSubstr("Lamp")));
}

TEST_F(BatchEndToEnd, AffixesShapeTheFileNames) {
    // Each case adds its options to the same one-report job and compares the single file that
    // comes out.
    struct AffixCase {
        std::vector<std::string> args;
        std::string pattern; // the output's name, "D" standing for the date
    };
    const AffixCase cases[] = {
        {{"--affix", "Date"}, "D_Sales by Region.txt"},
        {{"--affix", "Date", "--affix-after"}, "Sales by Region_D.txt"},
        {{"--affix", "DateTime", "--affix-after"}, "Sales by Region_D "},
    };
    for (const AffixCase& c : cases) {
        // A folder of its own for each case, so that the one name found below belongs to this
        // case.
        TempFolder out;
        std::vector<std::string> args{"--report", "Sales by Region.rep", "--format", "TXT"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // The moment is taken on both sides of the run because midnight may pass in between; the
        // name may then carry either day.
        const std::time_t before = std::time(nullptr);
        const ChildResult result = examples(args, out.str());
        const std::time_t after = std::time(nullptr);
        EXPECT_EQ(result.status, 0) << result.err;
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(out.path()))
            names.push_back(entry.path().filename().string());
        ASSERT_EQ(names.size(), 1u);
        // The kind of affix is the second argument in each case. It decides both which day is
        // expected and whether a time must follow.
        const bool isDateTime = c.args[1] == "DateTime";
        bool matched = false;
        for (std::time_t moment : {before, after}) {
            // Date stands for the day before the run and DateTime for the run's own day: 86400
            // seconds are one day, so a run on the 10th expects the 9th with Date and the 10th
            // with DateTime.
            const std::string date = dateUtc(isDateTime ? moment : moment - 86400);
            std::string expected = c.pattern;
            // Replaces the first capital D. That works as long as the rest of a pattern holds none
            // before it, which is true of "Sales by Region".
            expected.replace(expected.find('D'), 1, date);
            // Compares the beginning of the name, because the DateTime pattern stops after the
            // date and the time behind it cannot be known in advance.
            matched = matched || names[0].rfind(expected, 0) == 0;
        }
        EXPECT_TRUE(matched) << names[0];
        if (isDateTime) {
            // Checks what the prefix left open: a time written with hyphens between its parts, and
            // the extension.
            EXPECT_THAT(names[0],
                        MatchesRegex(".*_[0-9-]+ [0-9][0-9]-[0-9][0-9]-[0-9][0-9]\\.txt"));
        }
        // The path in the log must be the one the file really has, affix included.
        EXPECT_THAT(result.out, HasSubstr("Saving to " + out.str() + "/" + names[0] + "\n"));
    }
}

// One report to each format, read back by a program that others wrote.
class ReadBack : public BatchEndToEnd {
protected:
    // Exports the report and checks the log before giving the file's path, so that a failed export
    // is reported with its log and not just as a tool that found no file.
    std::string exportSalesByRegion(const std::string& format, const std::string& extension) {
        const ChildResult result =
            examples({"--report", "Sales by Region.rep", "--format", format});
        EXPECT_EQ(result.status, 0) << result.out << result.err;
        const std::string file = output("Sales by Region" + extension);
        EXPECT_EQ(jobBody(result, kUniverseLogon), exportedLines("Sales by Region.rep", file));
        return file;
    }
    // Looks for cells one by one and not for whole rows, since each tool spaces its columns in its
    // own way.
    static void expectRows(const std::string& text) {
        for (const char* cell : {"Region", "Manager", "North", "A. Lindqvist", "West", "J. Okafor",
                                 "East", "K. Nakamura"})
            EXPECT_THAT(text, HasSubstr(cell));
    }
};

TEST_F(ReadBack, Txt) {
    const std::string file = exportSalesByRegion("TXT", ".txt");
    // The heading row counts as one of these six lines.
    EXPECT_EQ(linesOf(readFile(file)).size(), 6u);
    expectRows(readFile(file));
}

TEST_F(ReadBack, Rtf) {
    const std::string file = exportSalesByRegion("RTF", ".rtf");
    // The tool turns the document back into plain text, so the test depends on what a reader would
    // see and not on the RTF codes used.
    expectRows(readBack("unrtf", {"--text", file}));
}

TEST_F(ReadBack, Pdf) {
    const std::string file = exportSalesByRegion("PDF", ".pdf");
    // The layout option keeps the cells of a row on one line, and "-" sends the text to standard
    // output, where readBack collects it.
    const std::string text = readBack("pdftotext", {"-layout", file, "-"});
    expectRows(text);
    EXPECT_THAT(text, HasSubstr("Südwest"));
    EXPECT_THAT(text, HasSubstr("Sales by region, 2024-2025"));
    // The run's local date and time beside the page number.
    EXPECT_THAT(text, ::testing::ContainsRegex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2} +"
                                               "Page 1 of 1"));
}

TEST_F(ReadBack, Excel) {
    const std::string file = exportSalesByRegion("Excel", ".xls");
    // The option sets the character set the tool writes, so that the umlaut below arrives as
    // UTF-8.
    const std::string text = readBack("xls2csv", {"-d", "utf-8", file});
    expectRows(text);
    EXPECT_THAT(text, HasSubstr("Südwest"));
}

TEST_F(BatchEndToEnd, ListCmsPrintsTheExampleProfilesNames) {
    const ChildResult result = batch({"--profile", profile, "--list-cms"});
    EXPECT_EQ(result.status, 0) << result.err;
    // Order is left open here because a folder listing has no fixed order of its own.
    EXPECT_THAT(linesOf(result.out), ::testing::UnorderedElementsAre("DemoCMS", "TestCMS"));
    EXPECT_EQ(result.err, "");
}

TEST_F(BatchEndToEnd, ReadPromptsListsEachNewPromptOnce) {
    // The options name Regional Sales first, but Product Sales is read first: reading prompts
    // follows the folder's order just as exporting does.
    const ChildResult result = examples(
        {"--read-prompts", "--report", "Regional Sales.rep", "--report", "Product Sales.rep"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(linesOf(result.out),
                ElementsAre("Universe login", "Login ok", "Processing: Product Sales.rep",
                            "Reading prompt: Category", "Reading prompt: From month (YYYY-MM)",
                            "Reading prompt: To month (YYYY-MM)", "Processing: Regional Sales.rep",
                            "Reading prompt: Enter region:", "Closing Business Objects"));
    // A directory iterator equal to the end iterator means an empty folder, so reading prompts
    // must not have exported anything.
    EXPECT_EQ(fs::directory_iterator(target), fs::directory_iterator());
}

// What the steps after the failed opening of "a malformed.rep" give as its reason.
std::string malformedLine(const std::string& source) {
    // Column 17 can be counted in the fixture's first line: the name key, the equals sign and two
    // spaces take columns 1 to 7, the quote is 8, "Unclosed" fills 9 to 16, and the line feed that
    // breaks the string is 17.
    return "No report document is open (Cannot open report file \"" + source +
           "/a malformed.rep\": line 1, column 17: unescaped control characters other than TAB "
           "(U+0009) are explicitly prohibited), so this step cannot run";
}

// Broken reports in a folder of their own, beside a database the sqlite3 tool made.
class BrokenFixtures : public BatchEndToEnd {
protected:
    // Builds four reports whose first letters fix the order of the run: one that does not parse,
    // one whose database is missing, one whose SQL fails, and last a good one that shows whether
    // the job went on.
    BrokenFixtures() {
        source = temp.folder("broken");
        // The database is made by a separate program, so the reports are tested against a file
        // that the program under test did not write.
        const ChildResult made =
            runChild("sqlite3",
                     {source + "/shop.sqlite",
                      "CREATE TABLE items(name TEXT, price REAL); INSERT INTO items VALUES "
                      "('Lamp', 9.5), ('Chair', 20);"},
                     {"PATH=/usr/bin:/bin"});
        EXPECT_EQ(made.status, 0) << made.err;
        // The string is not closed before the line ends, so the file fails while it is parsed and
        // no document is opened.
        temp.write("broken/a malformed.rep", "name = \"Unclosed\nquery = 3\n");
        // This file parses well; the failure comes when the query is refreshed.
        temp.write("broken/b no database.rep",
                   "database = \"gone.sqlite\"\nquery = \"SELECT 1\"\n");
        temp.write("broken/c sql error.rep",
                   "database = \"shop.sqlite\"\nquery = \"SELECT nonsense FROM nowhere\"\n");
        temp.write("broken/d good.rep",
                   "database = \"shop.sqlite\"\nquery = \"SELECT name, price FROM items\"\n");
    }
    // A job without a CMS, with the empty home as its profile and TXT as its format. A test that
    // needs another format calls batch directly with its own full list of arguments.
    ChildResult standalone(std::vector<std::string> extra, const std::string& into = "") {
        std::vector<std::string> args{"--profile", home,          "--source",
                                      source,      "--target",    into.empty() ? target : into,
                                      "--logon",   "FreehandSQL", "--format",
                                      "TXT"};
        args.insert(args.end(), extra.begin(), extra.end());
        return batch(args);
    }
    std::string source;
};

TEST_F(BrokenFixtures, EachBrokenReportFailsWithItsCauseAndTheOthersGoOn) {
    const ChildResult result = standalone({});
    // 1 means that the job ran but a report failed.
    EXPECT_EQ(result.status, 1) << result.err;
    // The steps are logged although the file could not be opened. With no document there is no
    // output name, so the last line is "Saving to " with nothing behind it.
    std::vector<std::string> expected = exportedLines("a malformed.rep", "");
    expected.insert(expected.end(), {malformedLine(source),
                                     "Error while processing " + source + "/a malformed.rep"});
    const std::string noDatabase = output("b no database.txt");
    for (const auto& line : exportedLines("b no database.rep", noDatabase))
        expected.push_back(line);
    // A failed refresh does not stop the steps: its reason is kept and comes out when the export
    // is tried, which is why the message stands behind the "Saving to" line.
    expected.insert(expected.end(),
                    {"Cannot export report \"" + source + "/b no database.rep\" to \"" +
                         noDatabase + "\": its last refresh failed: the database \"" + source +
                         "/gone.sqlite\" does not exist",
                     "Error while processing " + source + "/b no database.rep"});
    const std::string sqlError = output("c sql error.txt");
    for (const auto& line : exportedLines("c sql error.rep", sqlError))
        expected.push_back(line);
    expected.insert(expected.end(),
                    {"Cannot export report \"" + source + "/c sql error.rep\" to \"" + sqlError +
                         "\": its last refresh failed: no such table: nowhere",
                     "Error while processing " + source + "/c sql error.rep"});
    for (const auto& line : exportedLines("d good.rep", output("d good.txt")))
        expected.push_back(line);
    EXPECT_EQ(jobBody(result, kStandalone), expected);
    // A failed report must not leave an empty or partial file that someone could take for a
    // result.
    EXPECT_FALSE(fs::exists(noDatabase));
    EXPECT_FALSE(fs::exists(sqlError));
    // The price column is REAL, yet 20 is written without a decimal part and 9.5 as it is.
    EXPECT_EQ(readFile(output("d good.txt")), "name\tprice\r\nLamp\t9.5\r\nChair\t20\r\n");
}

// A declared column the result lacks is a warning for a person, never a log line; the
// formats reach the PDF.
TEST_F(BrokenFixtures, DeclaredFormatsShowInThePdfAndAMissingColumnIsAWarning) {
    // Declares formats for two columns, of which the query returns one: "price" shows the format
    // at work and "cost" leads to the warning.
    temp.write("broken/e formats.rep", "database = \"shop.sqlite\"\n"
                                       "query = \"SELECT name, price FROM items\"\n"
                                       "[[columns]]\nname = \"price\"\nformat = \"#,##0.00\"\n"
                                       "[[columns]]\nname = \"cost\"\nformat = \"0\"\n");
    const ChildResult result =
        batch({"--profile", home, "--source", source, "--target", target, "--logon", "FreehandSQL",
               "--format", "PDF", "--report", "e formats.rep"});
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string file = output("e formats.pdf");
    // An exact comparison of the log, so a warning line in it would fail here.
    EXPECT_EQ(jobBody(result, kStandalone), exportedLines("e formats.rep", file));
    // A sanitizer build may add its own report after these lines.
    const std::vector<std::string> err = linesOf(result.err);
    // Must stop the test on fewer lines, because the next checks index the first two.
    ASSERT_GE(err.size(), 2u) << result.err;
    EXPECT_EQ(err[0], "vantrel-batch: warning: the report file \"" + source +
                          "/e formats.rep\" declares a format for the column \"cost\", which its "
                          "result does not have");
    EXPECT_THAT(err[1], MatchesRegex("Exported 1 of 1 report, 0 failed, in .*"));
    const std::string text = readBack("pdftotext", {"-layout", file, "-"});
    // MatchesRegex has to match the whole text, so the pattern allows anything before and after
    // the line of interest. The format "#,##0.00" turns 9.5 into 9.50, and below it 20 into 20.00.
    EXPECT_THAT(text, MatchesRegex("(.|\n)*Lamp +9\\.50\n(.|\n)*"));
    EXPECT_THAT(text, MatchesRegex("(.|\n)*Chair +20\\.00\n(.|\n)*"));
}

// Two reports of one document name: the first in the folder's order keeps the output.
TEST_F(BrokenFixtures, ALaterReportOfTheSameNameNeverReplacesTheFirstOutput) {
    // Both files give the document the name "Same", so both would be saved as Same.txt. Their
    // queries return different columns, which lets the content tell whose output was kept.
    temp.write("broken/x first.rep", "name = \"Same\"\ndatabase = \"shop.sqlite\"\n"
                                     "query = \"SELECT name FROM items\"\n");
    temp.write("broken/y second.rep", "name = \"Same\"\ndatabase = \"shop.sqlite\"\n"
                                      "query = \"SELECT price FROM items\"\n");
    // The options name the second report first, to show that the folder's order decides which one
    // keeps the file.
    const ChildResult result = standalone({"--report", "y second.rep", "--report", "x first.rep"});
    EXPECT_EQ(result.status, 1) << result.err;
    const std::string same = output("Same.txt");
    // Both reports log the same "Saving to" path; the refusal comes after that line of the second
    // one.
    std::vector<std::string> expected = exportedLines("x first.rep", same);
    for (const auto& line : exportedLines("y second.rep", same))
        expected.push_back(line);
    expected.insert(expected.end(),
                    {"Not saved: \"" + same + "\" was already written in this job by \"" + source +
                         "/x first.rep\"",
                     "Error while processing " + source + "/y second.rep"});
    EXPECT_EQ(jobBody(result, kStandalone), expected);
    // The first report selects names. Prices in this file would mean that the second had replaced
    // it.
    EXPECT_EQ(readFile(same), "name\r\nLamp\r\nChair\r\n");
    EXPECT_THAT(firstLine(result.err),
                MatchesRegex("Exported 1 of 2 reports, 1 failed, in [0-9]+ s"));
    // Below the summary, each failed report with its reason.
    EXPECT_THAT(linesOf(result.err),
                ElementsAre(::testing::_, "Failed: " + source + "/y second.rep: Not saved: \"" +
                                              same + "\" was already written in this job by \"" +
                                              source + "/x first.rep\""));
}

// A night's job from a job file: a report whose query never ends is given up on, the
// report application is restarted, the next report is exported, and the summary says so.
TEST_F(BrokenFixtures, AJobFileRunsUnattendedWithAWatchdogAndASummary) {
    // The reports lie beside the "broken" folder, and their database path "../broken/shop.sqlite"
    // is taken from the report's own folder.
    const std::string folder = temp.folder("night");
    // The recursion has no limit, so counting its rows cannot finish and the time limit is what
    // ends this report.
    temp.write("night/a endless.rep",
               "database = \"../broken/shop.sqlite\"\nquery = \"WITH RECURSIVE c(x) AS "
               "(SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c\"\n");
    temp.write("night/b good.rep", "database = \"../broken/shop.sqlite\"\n"
                                   "query = \"SELECT name, price FROM items\"\n");
    const std::string summary = temp.str() + "/summary.json";
    // The job file carries everything but the profile: folders, logon, a limit of one second per
    // report and the path of the JSON summary.
    const std::string job =
        temp.write("night.toml", "source = \"" + folder + "\"\ntarget = \"" + target +
                                     "\"\nlogon = \"FreehandSQL\"\nformat = \"PDF\"\n"
                                     "report-timeout = 1\nsummary-json = \"" +
                                     summary + "\"\n");

    // The file says PDF and the command line TXT. The .txt output checked below shows that the
    // command line wins.
    const ChildResult result = batch({"--job", job, "--profile", home, "--format", "TXT"});

    EXPECT_EQ(result.status, 1) << result.err;
    const std::vector<std::string> lines = linesOf(result.out);
    EXPECT_THAT(lines, ::testing::Contains("Timed out after 1 s while refreshing"));
    EXPECT_THAT(lines, ::testing::Contains("Restarting the report application"));
    // The logon line appears once at the start and once more after the restart, since a new
    // application has to log on again.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Standalone mode"), 2);
    // This report comes after the one that hung, so its output shows that the restarted
    // application can work.
    EXPECT_EQ(readFile(output("b good.txt")), "name\tprice\r\nLamp\t9.5\r\nChair\t20\r\n");
    EXPECT_FALSE(fs::exists(output("a endless.txt")));
    EXPECT_THAT(firstLine(result.err),
                MatchesRegex("Exported 1 of 2 reports, 1 failed, in [0-9]+ s"));
    const std::string json = readFile(summary);
    // One attempt is recorded because no retries were asked for: a timeout by itself does not run
    // a report again.
    EXPECT_THAT(json, HasSubstr("\"status\": \"failed\", \"attempts\": 1"));
    EXPECT_THAT(json, HasSubstr("\"error\": \"Timed out after 1 s while refreshing\""));
    EXPECT_THAT(
        json, HasSubstr("\"output\": \"" + output("b good.txt") + "\", \"status\": \"exported\""));
}

// Rows that never end stop at the bound on a stored result instead of filling the disk;
// the time limit only guards the test.
TEST_F(BrokenFixtures, AnEndlessQueryFailsAtTheBoundOnItsStoredRows) {
    // Each row carries a number padded to 100 digits, so 1 MiB = 1,048,576 bytes is reached after
    // about 10,000 rows and the test stays short.
    temp.write("broken/e endless.rep",
               "database = \"shop.sqlite\"\nquery = \"WITH RECURSIVE c(x) AS (SELECT 1 UNION "
               "ALL SELECT x + 1 FROM c) SELECT x, printf('%0100d', x) AS padding FROM c\"\n");
    // The size limit should end the query long before the 120 seconds are over; a timeout would
    // give another message and fail the check on the reason.
    const ChildResult result = standalone(
        {"--report", "e endless.rep", "--max-result-size", "1M", "--report-timeout", "120"});
    EXPECT_EQ(result.status, 1) << result.err;
    const std::vector<std::string> lines = linesOf(result.out);
    // The export after the failed refresh writes nothing and gives the refresh's reason.
    EXPECT_THAT(lines, ::testing::Contains("Cannot export report \"" + source +
                                           "/e endless.rep\" to \"" + output("e endless.txt") +
                                           "\": its last refresh failed: its rows take more "
                                           "than 1 MiB, the most a refresh may keep; raise the "
                                           "bound with --max-result-size or the job-file key "
                                           "\"max-result-size\""))
        << result.out;
    // The rows stored up to the limit must not be exported as if they were the full result.
    EXPECT_FALSE(fs::exists(output("e endless.txt")));
    EXPECT_THAT(lines, ::testing::Contains("Error while processing " + source + "/e endless.rep"));
    EXPECT_THAT(firstLine(result.err),
                MatchesRegex("Exported 0 of 1 report, 1 failed, in [0-9]+ s"));
}

// The log without its two time lines, standard error without the summary line's time and
// the JSON summary without its moments and durations: what a serial and a parallel run of
// one job share.
struct RunRecord {
    // The exit status is kept beside the texts, so that two runs that print the same but end
    // differently are still told apart.
    int status;
    // Standard output without its first and last line, which hold the start and finish times.
    std::vector<std::string> lines;
    // Standard error as a whole: the summary line, with its time replaced by T, and the lines of
    // the failed reports below it.
    std::string summary;
    // The content of the summary file with durations replaced by D, the time by T and moments by
    // M.
    std::string json;
};

// Reads the JSON file at once, so a later run may write to the same path without changing a record
// already taken.
RunRecord recordOf(const ChildResult& result, const std::string& json) {
    std::vector<std::string> lines = linesOf(result.out);
    // A log of fewer than two lines is kept as it is; cutting both ends of it would give an
    // invalid range.
    if (lines.size() >= 2)
        lines = std::vector<std::string>(lines.begin() + 1, lines.end() - 1);
    // The class takes letters and blanks beside digits, so "in 3 s" and a longer form such as "in
    // 1 min 5 s" both become "in T". The expressions are static, so they are built once for all
    // calls.
    static const std::regex kTime("in [0-9 hmins]+s");
    static const std::regex kDuration("\"duration_ms\": [0-9]+");
    static const std::regex kMoment("\"(started|finished)\": \"[0-9T:-]+\"");
    // The JSON's summary line holds the job's time too.
    std::string summary = std::regex_replace(readFile(json), kDuration, "\"duration_ms\": D");
    // Despite its name this variable holds the JSON text; the line from standard error is treated
    // separately in the return below.
    summary = std::regex_replace(summary, kTime, "in T");
    // $1 puts back the key that was matched, so "started" and "finished" stay distinct while their
    // values both become M.
    return {result.status, lines, std::regex_replace(result.err, kTime, "in T"),
            std::regex_replace(summary, kMoment, "\"$1\": M")};
}

// Several workers on one folder: broken reports, two pairs of one document name (the
// second pair's first report slow, so its namesake is ready first) and good reports, with a
// retry of each failure; the log, the summary and the JSON are the serial run's.
TEST_F(BrokenFixtures, FourWorkersLogAndSummariseAsOneDoes) {
    // The first pair that shares a name, as in the test above: one of the two must fail whatever
    // the number of workers.
    temp.write("broken/x first.rep", "name = \"Same\"\ndatabase = \"shop.sqlite\"\n"
                                     "query = \"SELECT name FROM items\"\n");
    temp.write("broken/y second.rep", "name = \"Same\"\ndatabase = \"shop.sqlite\"\n"
                                      "query = \"SELECT price FROM items\"\n");
    // Counting three million rows takes a while, so with several workers "f quick.rep" is likely
    // to be ready first. It must still not take the name Twin.txt from this earlier report.
    temp.write("broken/e slow.rep",
               "name = \"Twin\"\ndatabase = \"shop.sqlite\"\nquery = \"WITH RECURSIVE c(x) AS "
               "(SELECT 1 UNION ALL SELECT x + 1 FROM c LIMIT 3000000) SELECT count(*) AS n FROM "
               "c\"\n");
    temp.write("broken/f quick.rep", "name = \"Twin\"\ndatabase = \"shop.sqlite\"\n"
                                     "query = \"SELECT 'quick' AS n\"\n");
    // Eight more reports give the workers something to share. With the four fixtures, the slow and
    // quick pair and the two named "Same" there are 4 + 2 + 2 + 8 = 16 reports.
    for (int i = 0; i < 8; ++i)
        temp.write("broken/g" + std::to_string(i) + ".rep",
                   "database = \"shop.sqlite\"\nquery = \"SELECT name, price FROM items\"\n");
    const std::string json = temp.str() + "/summary.json";

    // Each failed report is retried on a restarted application of its worker.
    const RunRecord serial = recordOf(standalone({"--summary-json", json, "--retries", "1"}), json);
    // Emptied between the runs so that the outputs checked at the end can only come from the
    // parallel run.
    fs::remove_all(target);
    fs::create_directory(target);
    const RunRecord parallel =
        recordOf(standalone({"--summary-json", json, "--retries", "1", "--jobs", "4"}), json);

    // The serial result is pinned first; otherwise two runs that went wrong in the same way would
    // compare as equal.
    EXPECT_EQ(serial.status, 1);
    EXPECT_EQ(parallel.status, serial.status);
    EXPECT_EQ(parallel.lines, serial.lines);
    // Shows that the retries really happened in the parallel run and that their restarts are part
    // of the compared log.
    EXPECT_THAT(parallel.lines, ::testing::Contains("Restarting the report application"));
    // Five of the 16 fail: the three broken fixtures, "f quick.rep" and "y second.rep", the last
    // two because their output name was taken. That leaves 11.
    EXPECT_THAT(parallel.summary,
                ::testing::StartsWith("Exported 11 of 16 reports, 5 failed, in T\nFailed: "));
    EXPECT_EQ(parallel.summary, serial.summary);
    EXPECT_EQ(parallel.json, serial.json);
    // Both shared names must hold the output of the earlier report: names for Same.txt and the
    // count of 3,000,000 for Twin.txt.
    EXPECT_EQ(readFile(output("Same.txt")), "name\r\nLamp\r\nChair\r\n");
    EXPECT_EQ(readFile(output("Twin.txt")), "n\r\n3000000\r\n");
}

// A report that hangs is given up on while the other workers go on; the log is still the
// serial run's.
TEST_F(BrokenFixtures, AHungReportUnderATimeLimitHoldsNoOtherWorker) {
    // The endless report sorts before the six good ones, so a serial run meets it first and a
    // parallel run has one worker held by it while the others work.
    const std::string folder = temp.folder("night");
    temp.write("night/a endless.rep",
               "database = \"../broken/shop.sqlite\"\nquery = \"WITH RECURSIVE c(x) AS "
               "(SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c\"\n");
    for (int i = 0; i < 6; ++i)
        temp.write("night/b" + std::to_string(i) + ".rep",
                   "database = \"../broken/shop.sqlite\"\nquery = \"SELECT name FROM items\"\n");
    const std::string json = temp.str() + "/summary.json";
    // Runs the same job with a given number of workers. The record is taken before the function
    // returns, so both runs may use one summary path.
    const auto run = [&](const std::string& jobs) {
        return recordOf(batch({"--profile", home, "--source", folder, "--target", target, "--logon",
                               "FreehandSQL", "--format", "TXT", "--report-timeout", "1",
                               "--summary-json", json, "--jobs", jobs}),
                        json);
    };

    const RunRecord serial = run("1");
    // Without this the good outputs of the serial run would still be there and could hide a file
    // the parallel run failed to write.
    fs::remove_all(target);
    fs::create_directory(target);
    const RunRecord parallel = run("3");

    // Seven reports, of which the endless one fails. The job goes on to the end and reports that
    // with status 1.
    EXPECT_EQ(parallel.status, 1);
    // Workers finish in an order that may change from run to run, yet the log must come out in the
    // folder's order.
    EXPECT_EQ(parallel.lines, serial.lines);
    EXPECT_THAT(parallel.lines, ::testing::Contains("Timed out after 1 s while refreshing"));
    EXPECT_THAT(parallel.summary,
                ::testing::StartsWith("Exported 6 of 7 reports, 1 failed, in T\nFailed: "));
    EXPECT_EQ(parallel.summary, serial.summary);
    EXPECT_EQ(parallel.json, serial.json);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(readFile(output("b" + std::to_string(i) + ".txt")), "name\r\nLamp\r\nChair\r\n");
    // The report that was given up on must not leave an output, whichever worker had it.
    EXPECT_FALSE(fs::exists(output("a endless.txt")));
}

// Sorted because a directory iterator gives names in no defined order, while the callers compare
// with a fixed list.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A long PDF export given up on (each name carries a mark, which takes the slow path of the
// layout): it is interrupted, the older output stays, and neither the
// output nor a temporary file turns up, then or later. Temporary files that an ended
// process left are removed at the start, those of a running process stay.
TEST_F(BrokenFixtures, ATimedOutExportLeavesTheOlderOutputAndNoTemporaryFile) {
    // 300,000 rows are meant to keep the PDF export busy beyond the limit of one second, so that
    // the timeout falls into the export and not into the refresh.
    temp.write(
        "broken/long.rep",
        "database = \"shop.sqlite\"\nquery = \"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
        "SELECT i + 1 FROM n WHERE i < 300000) SELECT i AS Id, 'Row ' || i || char(769) AS Name "
        "FROM "
        "n\"\n");
    // Has the name the export would use, so the test can tell whether an interrupted export
    // touches a finished file.
    temp.write("out/long.pdf", "older output");
    // No process has an id past the 2^22 a Linux system gives out.
    temp.write("out/.vantrel-4194305-0.tmp", "left by an ended process");
    // Carries the id of the test process, which is alive for the whole run, so the program has to
    // regard this file as still in use.
    const std::string running = ".vantrel-" + std::to_string(getpid()) + "-0.tmp";
    temp.write("out/" + running, "still written");

    const ChildResult result =
        batch({"--profile", home, "--source", source, "--target", target, "--logon", "FreehandSQL",
               "--report", "long.rep", "--format", "PDF", "--report-timeout", "1"});

    EXPECT_EQ(result.status, 1) << result.err;
    const std::vector<std::string> body = jobBody(result, kStandalone);
    // The line names the step that was interrupted. If the refresh were too slow on some machine,
    // this check would show it and the file checks below would not mislead.
    EXPECT_THAT(body, ::testing::Contains("Timed out after 1 s while exporting")) << result.out;
    // Listed in sorted order, as namesIn gives them: the dot comes before the letter l. The file
    // of the ended process is missing from the list because it must have been removed.
    const std::vector<std::string> left{running, "long.pdf"};
    EXPECT_EQ(namesIn(target), left);
    // Compared whole without printing a replaced PDF on a failure.
    EXPECT_TRUE(readFile(output("long.pdf")) == "older output");
    // Nothing of the given-up export may land after the job has ended either.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(namesIn(target), left);
    EXPECT_TRUE(readFile(output("long.pdf")) == "older output");
}

// Jobs that run for seconds, stopped by a signal while a report is under way; the report
// after it is never started.
class StoppedJobs : public BrokenFixtures {
protected:
    // Holds the report that must not start. Each test adds another whose name begins with "a", so
    // that it runs first and is the one under way when the signal comes.
    StoppedJobs() {
        folder = temp.folder("long");
        temp.write("long/b quick.rep", "database = \"../broken/shop.sqlite\"\n"
                                       "query = \"SELECT name FROM items\"\n");
    }

    // Runs the job, sends the signal once a line starting with `awaited` has come, and checks
    // that the job ended cleanly with 128 + the signal's number; gives the job's steps.
    std::vector<std::string> stopWhile(const std::string& awaited, const std::string& format,
                                       int number, const std::string& name) {
        // A target of its own for each call, since one test calls this for three signals and the
        // folder must be empty at the end of each.
        TempFolder out;
        const std::string summary = temp.str() + "/" + name + ".json";
        // Started without waiting for its end, unlike runChild, because the signal has to be sent
        // while the program is at work.
        ChildProcess child(VANTREL_BATCH,
                           {"--profile", home, "--source", folder, "--target", out.str(), "--logon",
                            "FreehandSQL", "--format", format, "--summary-json", summary},
                           environment());
        // Waiting for a log line ties the signal to a step of the job and not to a guessed delay.
        // It also needs the program to pass its log on line by line and not at the end.
        EXPECT_TRUE(child.awaitLine(awaited, 60s)) << "no line starting with " << awaited;
        child.sendSignal(number);
        // The time allowed is generous; it keeps a job that ignores the signal from blocking the
        // tests without end.
        const ChildResult result = child.wait(120s);

        // The shell's convention for a process ended by a signal: SIGHUP is 1 and gives 129,
        // SIGINT is 2 and gives 130, SIGTERM is 15 and gives 143.
        EXPECT_EQ(result.status, 128 + number) << result.out << result.err;
        const std::vector<std::string> body = jobBody(result, kStandalone);
        EXPECT_GE(body.size(), 3u);
        // Guards the iterators below, as the check before it does not leave the function and a
        // body with fewer than two lines has no "end minus two".
        if (body.size() >= 3) {
            EXPECT_THAT(body.front(), ::testing::StartsWith("Processing: a "));
            EXPECT_THAT(
                std::vector<std::string>(body.end() - 2, body.end()),
                ElementsAre(::testing::StartsWith("Error while processing " + folder + "/a "),
                            "Job stopped by " + name));
        }
        // The job must end with the report under way and not go on to the next one.
        EXPECT_THAT(result.out, Not(HasSubstr("Processing: b quick.rep")));
        // A report that was not reached is counted on its own and not among the failed ones: 0
        // exported, 1 failed and 1 not run make the 2 selected.
        EXPECT_THAT(firstLine(result.err),
                    MatchesRegex("Exported 0 of 2 reports, 1 failed, 1 not run, in [0-9]+ s"));
        // The summary has to be written even though the job was stopped, with the signal as the
        // failed report's error and the same exit status that the process returned.
        const std::string json = readFile(summary);
        EXPECT_THAT(json, HasSubstr("\"status\": \"failed\", \"attempts\": 1"));
        EXPECT_THAT(json, HasSubstr("\"error\": \"Stopped by " + name + "\""));
        EXPECT_THAT(json, HasSubstr("\"status\": \"not run\""));
        EXPECT_THAT(json, HasSubstr("\"exit_status\": " + std::to_string(128 + number) + ","));
        // Neither an output nor a temporary file is left.
        std::vector<std::string> left;
        // Includes hidden names, so a temporary file that starts with a dot would be found as
        // well.
        for (const auto& entry : fs::directory_iterator(out.path()))
            left.push_back(entry.path().filename().string());
        EXPECT_THAT(left, ::testing::IsEmpty());
        // The steps are returned so that a caller can also compare them line by line.
        return body;
    }

    std::string folder;
};

TEST_F(StoppedJobs, ASignalDuringARefreshStopsTheJobCleanly) {
    // Some seconds of work even if the stop came too early to interrupt the query.
    temp.write(
        "long/a long refresh.rep",
        "database = \"../broken/shop.sqlite\"\nquery = \"WITH RECURSIVE c(x) AS "
        "(SELECT 1 UNION ALL SELECT x + 1 FROM c LIMIT 20000000) SELECT count(*) FROM c\"\n");
    struct SignalCase {
        int number;
        const char* name;
    };
    // The three signals a terminal, a service manager or a closed session typically send; the
    // program must treat them alike.
    for (const SignalCase& c : {SignalCase{SIGTERM, "SIGTERM"}, SignalCase{SIGINT, "SIGINT"},
                                SignalCase{SIGHUP, "SIGHUP"}}) {
        SCOPED_TRACE(c.name);
        // After "Refreshing report" the log goes straight to the stop: no export is begun for a
        // report whose refresh was interrupted.
        EXPECT_THAT(stopWhile("Refreshing report", "TXT", c.number, c.name),
                    ElementsAre("Processing: a long refresh.rep", "Open report file",
                                "Refreshing report", "The export was stopped",
                                "Error while processing " + folder + "/a long refresh.rep",
                                std::string("Job stopped by ") + c.name));
    }
}

TEST_F(StoppedJobs, ASignalDuringAnExportLeavesNoFile) {
    // The refresh of 300,000 rows is quick compared with laying them out as a PDF, which leaves
    // time for the signal to arrive during the export.
    temp.write("long/a many rows.rep",
               "database = \"../broken/shop.sqlite\"\nquery = \"WITH RECURSIVE c(x) AS "
               "(SELECT 1 UNION ALL SELECT x + 1 FROM c LIMIT 300000) "
               "SELECT x AS n, 'row ' || x AS label FROM c\"\n");
    // "Saving to " is the line logged when the export begins. The returned steps are not needed
    // here, since stopWhile itself checks the status, the summary and the empty target.
    stopWhile("Saving to ", "PDF", SIGTERM, "SIGTERM");
}

TEST_F(BrokenFixtures, AJobFileThatHoldsAPasswordIsRefused) {
    const std::string job =
        temp.write("pw.toml", "user = \"night\"\npassword = \"" + kPassword + "\"\n");
    // Nothing but the job file is given: the refusal has to come from reading it, before missing
    // settings matter.
    const ChildResult result = batch({"--job", job});
    EXPECT_EQ(result.status, 64);
    EXPECT_THAT(result.err, HasSubstr("key \"password\" would store a password"));
    // The message names the key and must not quote its value, or the password would end up in a
    // scheduler's log.
    EXPECT_THAT(result.out + result.err, Not(HasSubstr(kPassword)));
}

TEST_F(BrokenFixtures, ARefusedLogonEndsTheJob) {
    // The example profile holds connections for DemoCMS and TestCMS, so this name has no file and
    // the logon is refused.
    const ChildResult result = batch({"--profile", profile, "--source", source, "--target", target,
                                      "--cms", "NoSuchCMS", "--password-stdin"},
                                     kPassword + "\n");
    // 2 means that the job could not run at all, as opposed to 1 for reports that failed.
    EXPECT_EQ(result.status, 2);
    const std::vector<std::string> lines = linesOf(result.out);
    // A refused logon leaves four lines, without "Closing Business Objects" or a finish line.
    // jobBody expects those, so the lines are checked by hand here.
    ASSERT_EQ(lines.size(), 4u) << result.out;
    EXPECT_THAT(lines[0], MatchesRegex("Job started at" + kDatePattern));
    EXPECT_THAT(std::vector<std::string>(lines.begin() + 1, lines.end()),
                ElementsAre("Universe login", "Logging to NoSuchCMS", "Login failed"));
    // Looks at both streams, because the reason for the refusal goes to standard error.
    EXPECT_THAT(result.out + result.err, Not(HasSubstr(kPassword)));
}

// Bad usage is one line naming the cause, then where the help is.
TEST_F(BrokenFixtures, BadUsageExitsWith64InOneLine) {
    // The text needs to be only the telling part of the message, as it is searched for within the
    // first line.
    struct UsageCase {
        std::vector<std::string> args;
        std::string mentions;
    };
    // Near misses count as errors too: "TXT " with a trailing blank is not trimmed, "nan" and
    // "1e300" parse as numbers but lie outside the range, and 500 retries exceed the limit of 100.
    // In the case with two report names the second belongs to no option, so the message explains
    // how to repeat --report.
    const UsageCase cases[] = {
        {{"--frobnicate"}, "--frobnicate"},
        {{"--password", "secret"}, "--password"},
        {{"--source"}, "--source"},
        {{"--format", "DOC"}, "DOC"},
        {{"--format", "TXT "}, "TXT "},
        {{"--logon", "Kerberos"}, "Kerberos"},
        {{"--engine", "remote"}, "remote"},
        {{"--affix", "Week"}, "Week"},
        {{"--prompt", "Region"}, "Region"},
        {{"--prompt", "=North"}, "=North"},
        {{"--min-temp-free", "12X"}, "--min-temp-free: \"12X\" is not a size"},
        {{"--source", temp.str() + "/nowhere"}, temp.str() + "/nowhere"},
        {{"--source", source, "--report", "e missing.rep"}, "e missing.rep"},
        {{"--source", source, "--cms", "DemoCMS", "--password-file", temp.str() + "/no-password"},
         temp.str() + "/no-password"},
        {{"--source", source, "--cms", "DemoCMS", "--password-file", source},
         "Cannot read the password file \"" + source + "\": it is a folder"},
        {{"--job", source}, "Cannot open job file \"" + source + "\": it is a folder"},
        {{"--source", source, "--report-timeout", "nan"},
         "--report-timeout: must be a number of seconds from 0.001 to 604800"},
        {{"--source", source, "--report-timeout", "1e300"}, "from 0.001 to 604800"},
        {{"--source", source, "--report-timeout", "0"}, "from 0.001 to 604800"},
        {{"--retries", "500"}, "--retries: must be a whole number from 0 to 100, not \"500\""},
        {{"--retries", "x"}, "--retries: must be a whole number from 0 to 100, not \"x\""},
        {{"--source", source, "--report", "d good.rep", "a malformed.rep"},
         "not expected: a malformed.rep (--report and --prompt take one value each; repeat the "
         "option for more)"},
        {{"--source", source, "--jobs", "0"}, "--jobs"},
        {{"--source", source, "--engine", "com", "--jobs", "2"},
         "Cannot run 2 workers on the desktop report application: it runs once per session"},
    };
    for (const UsageCase& c : cases) {
        const ChildResult result = batch(c.args);
        EXPECT_EQ(result.status, 64) << c.mentions << ": " << result.err;
        // Nothing may reach standard output, because a scheduler that stores the log would
        // otherwise see the beginning of a job that did not start.
        EXPECT_EQ(result.out, "") << c.mentions;
        const std::vector<std::string> lines = linesOf(result.err);
        // Exactly two lines, so a stack of follow-up errors fails the case. The lines are indexed
        // below, hence the assertion that ends the test.
        ASSERT_EQ(lines.size(), 2u) << result.err;
        EXPECT_THAT(lines[0], ::testing::StartsWith("vantrel-batch: "));
        EXPECT_THAT(lines[0], HasSubstr(c.mentions));
        EXPECT_EQ(lines[1], "Run with --help for more information.");
    }
}

// What a command line case starts from: the broken fixtures run standalone to TXT, the
// example reports logged on to the example CMS, an empty source folder, or only its own
// arguments.
enum class Fixture { Broken, Examples, Empty, None };

// One command line as a scheduler would give it and what it must be told. In the texts,
// {src} is the broken fixtures' folder, {out} the target, {tmp} the test's folder, {reports}
// the example reports and {profile} the example profile. With JSON fragments the run also
// writes a summary, which must hold each of them.
struct CliCase {
    // Shown through SCOPED_TRACE when a check fails, which tells the cases of the one big loop
    // apart.
    const char* what;
    Fixture fixture;
    std::vector<std::string> args;
    // The values used are 0 for success, 1 for failed reports, 2 for a job that could not run, 3
    // for nothing to run, 4 for a summary that could not be written and 64 for bad usage.
    int status;
    std::string err; // a line or a fragment that standard error holds
    // An empty list also means that the run gets no --summary-json from the loop, so a case about
    // the summary's path can pass its own.
    std::vector<std::string> json;
};

// Two neighbouring cases settle which status wins: an unwritable summary gives 4 after a good
// export but 1 when a report failed as well. A prompt that no report asks leaves the status at 0
// and gives a warning, with a suggestion when a similar name exists. The refused logon under
// --read-prompts expects an empty text, so its status is what is tested.
const CliCase kCliCases[] = {
    {"a report file that cannot be read gives its reason after the summary",
     Fixture::Broken,
     {"--report", "a malformed.rep"},
     1,
     "\nFailed: {src}/a malformed.rep: No report document is open (Cannot open report file "
     "\"{src}/a malformed.rep\": line 1, column 17: ",
     {"\"exit_status\": 1", "\"failed\": 1",
      "\"error\": \"No report document is open (Cannot open report file \\\"{src}/a "
      "malformed.rep"}},
    {"a refused logon tells the application's reason",
     Fixture::None,
     {"--engine", "local", "--profile", "{profile}", "--source", "{reports}", "--target", "{out}",
      "--cms", "NoSuchCMS"},
     2,
     "vantrel-batch: The logon was refused: Cannot log on to \"NoSuchCMS\": no connection file",
     {"\"exit_status\": 2", "\"error\": \"The logon was refused: Cannot log on to"}},
    {"a prompt reading after a refused logon",
     Fixture::None,
     {"--engine", "local", "--profile", "{profile}", "--source", "{reports}", "--cms", "NoSuchCMS",
      "--read-prompts"},
     2,
     "",
     {}},
    {"a preset prompt that no report asks, with the name it is near",
     Fixture::Examples,
     {"--report", "Regional Sales.rep", "--format", "TXT", "--prompt", "Enter region=South"},
     0,
     "\nvantrel-batch: warning: No report that ran asks the prompt \"Enter region\"; did you mean "
     "\"Enter "
     "region:\"?\n",
     {"\"warnings\": [\"No report that ran asks the prompt \\\"Enter region\\\"; did you "
      "mean \\\"Enter region:\\\"?\"]"}},
    {"a preset prompt that no report asks, near no name",
     Fixture::Examples,
     {"--report", "Regional Sales.rep", "--format", "TXT", "--prompt", "Colour=Red"},
     0,
     "\nvantrel-batch: warning: No report that ran asks the prompt \"Colour\", so its value was "
     "not used\n",
     {}},
    {"a Universe logon without a CMS",
     Fixture::None,
     {"--source", "{src}"},
     64,
     "vantrel-batch: a Universe logon needs --cms NAME; use --logon FreehandSQL for a standalone "
     "run\n",
     {}},
    {"a Universe logon without a CMS from a job file",
     Fixture::None,
     {"--job", "{tmp}/universe.toml"},
     64,
     "vantrel-batch: a Universe logon needs --cms NAME",
     {}},
    {"an empty source folder",
     Fixture::Empty,
     {},
     3,
     "Nothing to run: the source folder \"{tmp}/empty\" holds no report\n",
     {"\"exit_status\": 3", "\"summary\": \"Nothing to run: the source folder", "\"selected\": 0"}},
    {"no report selected",
     Fixture::Broken,
     {"--job", "{tmp}/none.toml"},
     3,
     "Nothing to run: no report is selected\n",
     {}},
    {"a target that does not exist",
     Fixture::None,
     {"--source", "{src}", "--logon", "FreehandSQL", "--target", "{tmp}/missing"},
     64,
     "vantrel-batch: The target folder \"{tmp}/missing\" does not exist\n",
     {}},
    {"a target that is a file",
     Fixture::None,
     {"--source", "{src}", "--logon", "FreehandSQL", "--target", "{tmp}/not a folder"},
     64,
     "vantrel-batch: The target \"{tmp}/not a folder\" is not a folder\n",
     {}},
    {"a summary that cannot be written",
     Fixture::Broken,
     {"--report", "d good.rep", "--summary-json", "{tmp}/no/summary.json"},
     4,
     "vantrel-batch: Cannot write the run summary to \"{tmp}/no/summary.json\"\n",
     {}},
    {"a failed report outranks a summary that cannot be written",
     Fixture::Broken,
     {"--report", "a malformed.rep", "--summary-json", "{tmp}/no/summary.json"},
     1,
     "Cannot write the run summary",
     {}},
    {"an exported report's summary holds the job's fields",
     Fixture::Broken,
     {"--report", "d good.rep"},
     0,
     "Exported 1 of 1 report, 0 failed",
     {"\"started\": \"", "\"finished\": \"", "\"exported\": 1", "\"exit_status\": 0",
      "\"error\": \"\"", "\"warnings\": []"}},
    {"a job file's relative paths are taken from its folder",
     Fixture::None,
     {"--job", "{tmp}/jobs/relative.toml"},
     0,
     "Exported 1 of 1 report, 0 failed",
     {}},
    {"--password-stdin with nothing on standard input",
     Fixture::None,
     {"--source", "{reports}", "--cms", "DemoCMS", "--password-stdin"},
     64,
     "vantrel-batch: --password-stdin: standard input is empty; give the password on its first "
     "line\nRun with --help for more information.\n",
     {}},
    {"a range error reads as a range",
     Fixture::None,
     {"--report-timeout", "0"},
     64,
     "vantrel-batch: --report-timeout: must be a number of seconds from 0.001 to 604800\n"
     "Run with --help for more information.\n",
     {}},
    {"a report name in another letter case",
     Fixture::Examples,
     {"--report", "top products.rep", "--format", "TXT"},
     0,
     "Exported 1 of 1 report, 0 failed",
     {"\"path\": \"{reports}/Top Products.rep\"", "\"status\": \"exported\""}},
    {"a name that two entries match only in letter case",
     Fixture::Broken,
     {"--report", "e twin.rep"},
     64,
     "\"e TWIN.rep\" and \"e Twin.rep\" differ from it only in letter case",
     {}},
};

// The search goes on behind the inserted value, so a value that contained its own placeholder
// would not be replaced again without end. With {src} standing for /t/broken, "{src}/a.rep"
// becomes "/t/broken/a.rep".
std::string expanded(std::string text, const std::map<std::string, std::string>& places) {
    for (const auto& [name, value] : places)
        for (std::size_t at = text.find(name); at != std::string::npos;
             at = text.find(name, at + value.size()))
            text.replace(at, name.size(), value);
    return text;
}

// Runs the whole table in one test, so the files below are prepared once and shared. A case must
// not change what a later one relies on.
TEST_F(BrokenFixtures, EachCommandLineCaseEndsWithItsStatusAndSaysWhy) {
    temp.folder("empty");
    temp.write("not a folder", "");
    // Names folders but neither a CMS nor a logon, so the default Universe logon applies and is
    // found to lack its CMS.
    temp.write("universe.toml", "source = '" + source + "'\ntarget = '" + target + "'\n");
    temp.write("none.toml", "report = []\n");
    temp.folder("jobs");
    // The paths start from "jobs", the job file's folder: "../broken" and "../out" then lead to
    // the fixture's folders. Taken from the child's current folder they would not be found.
    temp.write("jobs/relative.toml",
               "source = '../broken'\ntarget = '../out'\nprofile = '../home'\nlogon = "
               "'FreehandSQL'\nformat = 'TXT'\nreport = ['d good.rep']\n");
    // Two names that differ only in letter case, which needs a file system that keeps them apart.
    // The request "e twin.rep" equals neither, so choosing one would be a guess. The cases that
    // run reports from this folder name theirs, so these empty files are not run.
    temp.write("broken/e Twin.rep", "");
    temp.write("broken/e TWIN.rep", "");
    // The places are known only at run time, while the table is built before any fixture exists;
    // this is why it holds placeholders.
    const std::map<std::string, std::string> places{{"{src}", source},
                                                    {"{out}", target},
                                                    {"{tmp}", temp.str()},
                                                    {"{reports}", kReports},
                                                    {"{profile}", profile}};
    const std::string summary = temp.str() + "/summary.json";
    for (const CliCase& c : kCliCases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args;
        for (const std::string& arg : c.args)
            args.push_back(expanded(arg, places));
        if (!c.json.empty()) {
            // A summary left by an earlier case could satisfy the fragments of this one, so it is
            // removed before the run.
            fs::remove(summary);
            args.insert(args.end(), {"--summary-json", summary});
        }
        ChildResult result;
        switch (c.fixture) {
        case Fixture::Broken:
            result = standalone(args);
            break;
        case Fixture::Examples:
            result = examples(args);
            break;
        case Fixture::Empty:
            // Put in front of the case's own arguments. The standalone helper cannot be used, as
            // it brings the broken fixtures' folder as its source.
            args.insert(args.begin(), {"--profile", home, "--source", temp.str() + "/empty",
                                       "--target", target, "--logon", "FreehandSQL"});
            result = batch(args);
            break;
        case Fixture::None:
            result = batch(args);
            break;
        }
        EXPECT_EQ(result.status, c.status) << result.err;
        // An empty expectation is found in any text, so such a case says nothing about standard
        // error.
        EXPECT_THAT(result.err, HasSubstr(expanded(c.err, places)));
        // 64 is given before a job begins, so no log may exist. Other failures may have logged
        // their first steps.
        if (c.status == 64) {
            EXPECT_EQ(result.out, "");
        }
        // When a case asked for no summary this may read an old file or none; the loop then has no
        // fragment to compare.
        const std::string json = readFile(summary);
        for (const std::string& fragment : c.json)
            EXPECT_THAT(json, HasSubstr(expanded(fragment, places)));
    }
}

// The final size is reserved first, since the pieces are joined up to 150,000 times.
std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// One "a" and 149,999 times ".a" make 299,999 characters. These constants must stay above the
// tables that use them, because globals in one file are initialised in the order they are written.
const std::string kHugeKey = "a" + repeated(".a", 149999); // 300 KB, 150,000 parts
// Deep enough to exhaust the stack of a parser that calls itself for each level, so the depth has
// to be limited before or while parsing.
const std::string kDeepArrays = repeated("[", 100000) + repeated("]", 100000);
// Comment lines of 1,024 bytes, 5,120 of them, give 5,242,880 bytes against a limit of 4 MiB =
// 4,194,304. As valid comments they leave the size as the one reason to refuse the file.
const std::string kFiveMiB = repeated(repeated("#", 1023) + "\n", 5 * 1024);
const std::string kRows = "database = \"shop.sqlite\"\nquery = \"SELECT name FROM items\"\n";

// Report files that would crash, confuse or corrupt a run, beside one good report: each is
// refused with its file and its cause, the job goes on and exports the good one.
struct HostileReport {
    // The leading letters keep the table's order in the folder as well, which makes a log easy to
    // compare with the table.
    const char* file;
    std::string text;
    std::string refusal; // the loader's reason, or the export's line when the file loads
    // True when the file parses and the trouble is its output name: reading prompts then gives no
    // error, and the refusal appears when the report is exported.
    bool loads = false;
};
// The columns can be counted. "title = " takes 8, so the first bracket is at 9 and the 33rd, one
// past the limit of 32, at 9 + 32 = 41. An opening "{a = " takes 5, so the 33rd brace is at 9 + 32
// * 5 = 169. Control characters must come back as visible escapes such as \x1B, since a raw one
// would act on the terminal that shows the log.
const HostileReport kHostileReports[] = {
    {"a key.rep", kHugeKey + " = 1\n", "line 1, column 1: the key has more than 64 parts"},
    {"b header.rep", "[" + kHugeKey + "]\n",
     "line 1, column 1: the table header has more than 64 parts"},
    {"c big.rep", kRows + kFiveMiB, "it is larger than 4 MiB"},
    {"d arrays.rep", kRows + "title = " + kDeepArrays + "\n",
     "line 3, column 41: arrays and inline tables nest more than 32 deep"},
    {"e inline tables.rep", kRows + "title = " + repeated("{a = ", 40) + "1" + repeated("}", 40),
     "line 3, column 169: arrays and inline tables nest more than 32 deep"},
    {"f nul.rep",
     kRows +
         "[[variables]]\nname = \"Region\\u0000\"\nvalue = \"\"\nprompt = true\nparam = \"r\"\n",
     "line 4, column 8: the variable name \"Region\\x00\" holds a control character"},
    {"g escape.rep", kRows + "\"ti\\u001b[2Jtle\" = 1\n",
     "line 3, column 1: unknown key \"ti\\x1B[2Jtle\""},
    {"h raw control.rep", kRows + "title = \"a\x07\"\n",
     "line 3, column 11: unescaped control characters other than TAB (U+0009) are explicitly "
     "prohibited"},
    {"i separator.rep", "name = \"../../escape\"\n" + kRows,
     "The output file name \"../../escape\" holds a path separator; it must lie in the target "
     "folder",
     true},
    {"j nul name.rep", "name = \"a\\u0000b\"\n" + kRows,
     "The output file name \"a\\x00b\" holds a control character, which no output file name "
     "may hold",
     true},
    {"k long name.rep", "name = \"" + std::string(300, 'x') + "\"\n" + kRows, "File name too long",
     true},
};

TEST_F(BrokenFixtures, HostileReportFilesAreRefusedWithTheirCauseAndTheJobGoesOn) {
    const std::string folder = temp.folder("hostile");
    // The reports name "shop.sqlite" without a folder, so the database has to lie beside them.
    fs::copy_file(source + "/shop.sqlite", folder + "/shop.sqlite");
    for (const HostileReport& c : kHostileReports)
        temp.write(std::string("hostile/") + c.file, c.text);
    // Sorts last, so its export proves that the job got past all the refused files.
    temp.write("hostile/z good.rep", kRows);
    // A folder with a report's extension. It must not be taken for a report and is not counted in
    // the total below.
    temp.folder("hostile/y folder.rep");
    const auto path = [&](const char* file) { return folder + "/" + file; };

    // The first pass only reads prompts. Files that cannot be read are logged, yet the status
    // stays 0.
    const ChildResult read =
        batch({"--profile", home, "--source", folder, "--logon", "FreehandSQL", "--read-prompts"});
    EXPECT_EQ(read.status, 0) << read.err;
    const std::vector<std::string> readLines = linesOf(read.out);
    for (const HostileReport& c : kHostileReports) {
        // These files open without an error, so no message about opening can be expected of them.
        if (c.loads)
            continue;
        EXPECT_THAT(readLines, ::testing::Contains("Cannot open report file \"" + path(c.file) +
                                                   "\": " + c.refusal))
            << c.file;
    }

    // The second pass exports the same folder; here a refused file does count as a failed report
    // and the status is 1.
    const ChildResult job = batch({"--profile", home, "--source", folder, "--target", target,
                                   "--logon", "FreehandSQL", "--format", "TXT"});
    EXPECT_EQ(job.status, 1) << job.err;
    const std::vector<std::string> lines = linesOf(job.out);
    for (const HostileReport& c : kHostileReports) {
        EXPECT_THAT(lines, ::testing::Contains("Error while processing " + path(c.file))) << c.file;
        if (c.loads) {
            // Searched within a line, because the export's message may say more around the reason.
            EXPECT_THAT(lines, ::testing::Contains(HasSubstr(c.refusal))) << c.file;
        }
    }
    EXPECT_THAT(lines, Not(::testing::Contains("Processing: y folder.rep")));
    EXPECT_EQ(readFile(output("z good.txt")), "name\r\nLamp\r\nChair\r\n");
    // Eleven files from the table and the good one make 12.
    EXPECT_THAT(firstLine(job.err),
                MatchesRegex("Exported 1 of 12 reports, 11 failed, in [0-9]+ s"));
}

// Job files that would crash or mislead a run: each is refused as bad usage, naming the
// file and the cause, before anything runs.
struct HostileJob {
    // Names the case in a failure message, where the text itself could be hundreds of kilobytes
    // long.
    const char* what;
    std::string text;
    std::string refusal; // what follows `Cannot use job file "<path>": `
};
// "report = " takes 9 columns, so the 33rd bracket is at 10 + 32 = 42. In the inline case the
// outer key has 40 parts and the inner one 30: each is below 64, but together they are above it.
// The inner key starts after 10 + 79 + 4 = 93 characters, at column 94. For an unknown key the
// column is that of its value, so after 300 letters and " = " it is 304.
const HostileJob kHostileJobs[] = {
    {"a key of 150,000 parts", kHugeKey + " = 1\n",
     "line 1, column 1: the key has more than 64 parts"},
    {"a header of 150,000 parts", "[[" + kHugeKey + "]]\n",
     "line 1, column 1: the table header has more than 64 parts"},
    {"deep arrays", "report = " + kDeepArrays + "\n",
     "line 1, column 42: arrays and inline tables nest more than 32 deep"},
    {"keys of inline tables",
     "prompt = {" + kHugeKey.substr(0, 79) + " = {" + kHugeKey.substr(0, 59) + " = 'x'}}\n",
     "line 1, column 94: the key has more than 64 parts, counting the keys of the inline "
     "tables around it"},
    {"NUL in a prompt name", "[prompt]\n\"Region\\u0000\" = 'North'\n",
     "line 2, column 18: the prompt name \"Region\\x00\" holds a control character"},
    {"an escape in a key", "\"us\\u001b[2Jer\" = 'x'\n",
     "line 1, column 19: unknown key \"us\\x1B[2Jer\""},
    {"a long key", std::string(300, 'k') + " = 1\n",
     "line 1, column 304: unknown key \"" + std::string(300, 'k') + "\""},
    {"a timeout past a week", "report-timeout = 1e300\n",
     "line 1, column 18: \"report-timeout\" must be a number of seconds from 0.001 to 604800"},
};

TEST_F(BrokenFixtures, HostileJobFilesAreRefusedAsBadUsage) {
    for (const HostileJob& c : kHostileJobs) {
        // Each case overwrites the same file, and the path is part of the expected message.
        const std::string job = temp.write("hostile.toml", c.text);
        const ChildResult result = batch({"--job", job});
        EXPECT_EQ(result.status, 64) << c.what << ": " << result.err;
        EXPECT_EQ(result.out, "") << c.what;
        // The line feed at the end makes sure that the message stops after the reason and adds
        // nothing to it.
        EXPECT_THAT(result.err, HasSubstr("vantrel-batch: Cannot use job file \"" + job +
                                          "\": " + c.refusal + "\n"))
            << c.what;
    }

    // What the parser never sees: a big file, a folder, a password file that is a folder,
    // a report that lies outside the source folder, a name past the system's limit.
    const std::string big = temp.write("big.toml", "retries = 1\n" + kFiveMiB);
    // The report is named by a path that climbs out of the source folder; a name has to match an
    // entry of that folder, so it is refused.
    const std::string outside =
        temp.write("outside.toml", "source = '" + source + "'\nreport = ['../night.toml']\n");
    // The job file itself is in order here. What fails is the password file, so the message names
    // that file and not the job file.
    const std::string passwordFolder =
        temp.write("pw-folder.toml", "source = '" + source +
                                         "'\ncms = 'DemoCMS'\npassword-file = '" + source + "'\n");
    // A name of 305 characters is above the 255 bytes that common Linux file systems allow, so
    // looking it up fails with an error other than "not found". The message must cover that as
    // well.
    const std::string tooLong = temp.str() + "/" + std::string(300, 'j') + ".toml";
    const std::pair<std::string, std::string> refused[] = {
        {big, "Cannot open job file \"" + big + "\": it is larger than 4 MiB"},
        {source, "Cannot open job file \"" + source + "\": it is a folder"},
        {passwordFolder, "Cannot read the password file \"" + source + "\": it is a folder"},
        {outside, "\"../night.toml\" is no report of the source folder"},
        {tooLong, "Cannot open job file \"" + tooLong + "\": it does not exist or cannot be read"},
    };
    for (const auto& [job, message] : refused) {
        const ChildResult result = batch({"--job", job});
        // Problems with files named in a job file are bad usage too, just as when they are given
        // on the command line.
        EXPECT_EQ(result.status, 64) << message << ": " << result.err;
        EXPECT_THAT(result.err, HasSubstr(message));
    }
}

// The lines of one burst run of "Regional Sales.rep" exported to `output`.
std::vector<std::string> burstLines(const std::string& value, const std::string& output) {
    // The value in brackets tells the runs of one report apart in the log. The prompt's own name
    // ends in a colon, which is why "Enter region: to North" reads as it does.
    return {"Processing: Regional Sales.rep [" + value + "]",
            "Open report file",
            "Setting prompts",
            "Set prompt Enter region: to " + value,
            "Refreshing report",
            "Calling export routine",
            "Saving to " + output};
}

TEST_F(BatchEndToEnd, ABurstRunsEachReportThatAsksThePromptOncePerValue) {
    const std::string json = temp.str() + "/summary.json";
    // The name and the values are split at the equals sign and the values at commas, giving North
    // and South. "Sales by Region" does not ask this prompt and so runs once, without a value.
    const ChildResult result =
        examples({"--report", "Regional Sales.rep", "--report", "Sales by Region.rep", "--format",
                  "TXT", "--burst", "Enter region:=North,South", "--summary-json", json});
    EXPECT_EQ(result.status, 0) << result.err;
    // Runs are counted, not report files: two for the burst and one for the other report make 3.
    EXPECT_THAT(result.err, MatchesRegex("Exported 3 of 3 reports, 0 failed, in [0-9]+ s\n"));
    // Without a name template the value is added to the output's name behind an underscore, so the
    // runs do not collide.
    std::vector<std::string> expected = burstLines("North", output("Regional Sales_North.txt"));
    const auto south = burstLines("South", output("Regional Sales_South.txt"));
    const auto once = exportedLines("Sales by Region.rep", output("Sales by Region.txt"));
    expected.insert(expected.end(), south.begin(), south.end());
    expected.insert(expected.end(), once.begin(), once.end());
    EXPECT_EQ(jobBody(result, kUniverseLogon), expected);

    const std::string north = readFile(output("Regional Sales_North.txt"));
    // A month at the start of a row shows that there is data below the heading, not just an empty
    // table.
    EXPECT_THAT(north, HasSubstr("\r\n2025-01\t"));
    // Equal files would mean that the second value had been logged but not used for its query.
    EXPECT_NE(north, readFile(output("Regional Sales_South.txt")));
    const std::string summary = readFile(json);
    EXPECT_THAT(summary, HasSubstr("Regional Sales_North.txt\", \"status\": \"exported\""));
    EXPECT_THAT(summary, HasSubstr(", \"burst\": \"North\"}"));
    EXPECT_THAT(summary, HasSubstr(", \"burst\": \"South\"}"));
    EXPECT_THAT(summary, HasSubstr("Sales by Region.txt\", \"status\": \"exported\", \"attempts\": "
                                   "1"));
    // One brace opens the summary and one opens each of the three runs, which makes 4. A fourth
    // run or a nested object would change the count.
    EXPECT_EQ(std::count(summary.begin(), summary.end(), '{'), 4) << summary;
}

// Burst runs shared among workers read as the serial job's and leave the same files, a
// template that gives the runs one name included.
TEST_F(BatchEndToEnd, WorkersRunBurstsAsOneDoes) {
    const std::string json = temp.str() + "/summary.json";
    // The first template gives each region its own file. The second gives the three runs of a
    // report one name, so the order in which workers finish must not decide which run keeps it.
    for (const char* nameTemplate : {"{name}_{prompt:Enter region:}", "{file}"}) {
        SCOPED_TRACE(nameTemplate);
        // Declared outside the function below so that it can hand back the target's files beside
        // its record.
        std::map<std::string, std::string> files;
        const auto run = [&](const char* jobs) {
            // The target starts empty for each run, or the files of the serial run would be
            // compared with themselves.
            fs::remove_all(target);
            fs::create_directory(target);
            const RunRecord record = recordOf(
                examples({"--format", "TXT", "--burst", "Enter region:=North,South,East",
                          "--name-template", nameTemplate, "--summary-json", json, "--jobs", jobs}),
                json);
            files.clear();
            for (const auto& entry : fs::directory_iterator(target))
                files[entry.path().filename().string()] = readFile(entry.path().string());
            return record;
        };
        const RunRecord serial = run("1");
        // Copied now because the next call clears and refills the same map.
        const std::map<std::string, std::string> serialFiles = files;
        const RunRecord parallel = run("4");
        // Compared with the serial run and not with a fixed number, as reports may fail under
        // these templates.
        EXPECT_EQ(parallel.status, serial.status);
        EXPECT_EQ(parallel.lines, serial.lines);
        EXPECT_EQ(parallel.summary, serial.summary);
        EXPECT_EQ(parallel.json, serial.json);
        // Compared without a matcher, so that a difference does not print the content of all the
        // files.
        EXPECT_TRUE(files == serialFiles);
        // Makes sure that the burst took place; two logs without any burst would also be equal.
        EXPECT_THAT(parallel.lines, ::testing::Contains("Processing: Regional Sales.rep [East]"));
    }
}

// A template that gives every burst run one name keeps the first run's file; the later runs
// fail and say which run wrote it.
TEST_F(BatchEndToEnd, BurstRunsOfOneNameNeverReplaceTheFirstRunsFile) {
    // "{file}" does not contain the burst value, so both runs would write "Regional Sales.txt".
    const ChildResult shared =
        examples({"--report", "Regional Sales.rep", "--format", "TXT", "--burst",
                  "Enter region:=North,South", "--name-template", "{file}"});
    EXPECT_EQ(shared.status, 1) << shared.err;
    // The earlier run is named with its value in brackets, because the report's path alone would
    // not tell which of its runs wrote the file.
    EXPECT_THAT(shared.out, HasSubstr("Not saved: \"" + output("Regional Sales.txt") +
                                      "\" was already written in this job by \"" + kReports +
                                      "/Regional Sales.rep [North]\"\n"));
    const std::string kept = readFile(output("Regional Sales.txt"));
    // Runs North by itself under another name. Equal content then proves that the file kept above
    // is North's and was not touched by the South run.
    const ChildResult north =
        examples({"--report", "Regional Sales.rep", "--format", "TXT", "--burst",
                  "Enter region:=North", "--name-template", "{file} alone"});
    EXPECT_EQ(north.status, 0) << north.err;
    EXPECT_EQ(kept, readFile(output("Regional Sales alone.txt")));
}

TEST_F(BatchEndToEnd, BurstValuesFromAFileNameTheOutputsThroughTheTemplateAndTheAffix) {
    // The file starts with a UTF-8 byte order mark and mixes line endings, and neither may become
    // part of a value. Each line is one value, so the comma in "South, East" does not split it,
    // and the empty line gives no run.
    const std::string values = temp.write("regions.txt", "\xEF\xBB\xBFNorth\r\nSouth, East\n\n");
    // The "@" before the path makes the burst take its values from the file. The affix is put
    // behind the name that the template gives.
    const ChildResult result = examples(
        {"--report", "Regional Sales.rep", "--format", "TXT", "--burst", "Enter region:=@" + values,
         "--name-template", "{file} ({prompt:Enter region:})", "--affix", "Date", "--affix-after"});
    EXPECT_EQ(result.status, 0) << result.err;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(target))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Exactly two files for two values; the lines below index both names.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_THAT(names[0], MatchesRegex("Regional Sales \\(North\\)_[0-9-]+\\.txt"));
    EXPECT_THAT(names[1], MatchesRegex("Regional Sales \\(South, East\\)_[0-9-]+\\.txt"));
    EXPECT_THAT(result.out, HasSubstr("Processing: Regional Sales.rep [South, East]\n"));
}

TEST_F(BatchEndToEnd, ANameTemplateBuildsTheOutputsNamesAndIsRefusedWhereItCannot) {
    // The template contains the year, so the moment is taken on both sides of the run to notice a
    // change of year.
    const std::time_t before = std::time(nullptr);
    // In "{{{prompt:Category}}}" the outer doubled braces stand for one brace each and the inner
    // pair encloses the token, so the value Seating comes out as "{Seating}".
    const ChildResult named =
        examples({"--report", "Product Sales.rep", "--report", "Sales by Region.rep", "--format",
                  "TXT", "--prompt", "Category=Seating", "--name-template",
                  "{file}-{name}-{today:%Y} {{{prompt:Category}}}"});
    const std::time_t after = std::time(nullptr);
    // One report is exported and the other cannot be named, so the job ends with 1. Whether a
    // template fits a report is found out when that report runs, not at the start.
    EXPECT_EQ(named.status, 1) << named.err;
    const std::string year = dateUtc(before).substr(0, 4);
    EXPECT_EQ(year, dateUtc(after).substr(0, 4)) << "the year turned during the test";
    EXPECT_TRUE(
        fs::is_regular_file(output("Product Sales-Product Sales-" + year + " {Seating}.txt")));
    // The other report asks no prompt "Category", so the template cannot name its output.
    EXPECT_THAT(named.out, HasSubstr("The name template \"{file}-{name}-{today:%Y} "
                                     "{{{prompt:Category}}}\" cannot name the output: "
                                     "{prompt:Category} names a prompt the report does not have\n"
                                     "Error while processing " +
                                     kReports + "/Sales by Region.rep\n"));

    // The template is well formed, but its result would lie in a folder below the target. That is
    // known once the name is built, hence a failed report and not bad usage.
    const ChildResult separator = examples({"--report", "Sales by Region.rep", "--format", "TXT",
                                            "--name-template", "{name}/{today}"});
    EXPECT_EQ(separator.status, 1);
    EXPECT_THAT(separator.out, HasSubstr("holds a path separator"));

    // These can be judged without opening a report, so they are refused with 64 before the job
    // starts. The second case shows that prompt values are read for tokens too: a brace meant as
    // text has to be doubled.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } refused[] = {
        {{"--name-template", "{name}_{tomorrow}"},
         "vantrel-batch: The name template \"{name}_{tomorrow}\" cannot be used: {tomorrow} is "
         "no known token; write \"{{\" and \"}}\" for braces\n"},
        {{"--prompt", "Enter region:={North}"},
         "vantrel-batch: The value \"{North}\" of the prompt \"Enter region:\" cannot be used: "
         "{North} is no known token; write \"{{\" and \"}}\" for braces\n"},
        {{"--burst", "Enter region:=North,,South"},
         "vantrel-batch: The burst of the prompt \"Enter region:\" has an empty value\n"},
        {{"--burst", "Enter region:=@" + temp.str() + "/none.txt"},
         "Cannot read the burst values from \"" + temp.str() + "/none.txt\""},
    };
    for (const auto& c : refused) {
        const ChildResult result = examples(c.args);
        EXPECT_EQ(result.status, 64) << c.message;
        EXPECT_THAT(result.err, HasSubstr(c.message));
        // No log may have begun, although the other arguments of the job are complete and valid.
        EXPECT_EQ(result.out, "");
    }
}

// The reports each shard of a folder runs, by their "Processing: " lines.
std::vector<std::vector<std::string>> shardsOf(BatchEndToEnd& test, int count,
                                               const std::string& source) {
    // Shards are numbered from 1, so a count of 3 asks for "1/3", "2/3" and "3/3". Entry 0 of the
    // result belongs to shard 1.
    std::vector<std::vector<std::string>> shards;
    for (int k = 1; k <= count; ++k) {
        // A free function cannot reach protected members, which is why runShard is public in the
        // fixture.
        const ChildResult result =
            test.runShard(source, std::to_string(k) + "/" + std::to_string(count));
        EXPECT_EQ(result.status, 0) << result.err;
        std::vector<std::string> names;
        // "Processing: " has 12 characters, so what follows from position 12 is the report's file
        // name.
        for (const std::string& line : linesOf(result.out))
            if (line.rfind("Processing: ", 0) == 0)
                names.push_back(line.substr(12));
        shards.push_back(names);
    }
    return shards;
}

TEST_F(BatchEndToEnd, ShardsAreDisjointCoverTheFolderAndKeepTheirReportsWhenOneIsAdded) {
    const std::string source = temp.folder("copy/reports");
    // The copied reports look for their database one folder up, so a link to the example database
    // is placed beside the "reports" folder.
    fs::create_symlink(kExamples + "/sales.sqlite", temp.path() / "copy/sales.sqlite");
    // A copy is used because a report is added later, which must not happen in the example folder.
    for (const auto& entry : fs::directory_iterator(kReports))
        fs::copy_file(entry.path(), fs::path(source) / entry.path().filename());

    const auto before = shardsOf(*this, 3, source);
    // Puts the shards together and sorts them: a report run by two shards would appear twice and
    // one run by none would be missing, so this single comparison covers both.
    std::vector<std::string> all;
    for (const auto& shard : before)
        all.insert(all.end(), shard.begin(), shard.end());
    std::sort(all.begin(), all.end());
    EXPECT_THAT(all, ElementsAre("Monthly Summary.rep", "Product Sales.rep", "Regional Sales.rep",
                                 "Sales by Region.rep", "Top Products.rep"));

    // The same content under a new file name, placed so that it sorts before the others. If shards
    // were dealt out by position in the list, this would shift the reports that follow.
    fs::copy_file(kReports + "/Monthly Summary.rep", fs::path(source) / "Added Later.rep");
    const auto after = shardsOf(*this, 3, source);
    std::size_t added = 0;
    for (std::size_t k = 0; k < after.size(); ++k) {
        std::vector<std::string> kept = after[k];
        // Takes the new report out of the shard that got it; what remains must be that shard's
        // earlier list in the same order.
        const auto found = std::find(kept.begin(), kept.end(), "Added Later.rep");
        if (found != kept.end()) {
            kept.erase(found);
            ++added;
        }
        EXPECT_EQ(kept, before[k]) << "shard " << k + 1;
    }
    // The new report has to belong to exactly one shard.
    EXPECT_EQ(added, 1u);
}

TEST_F(BatchEndToEnd, AnEmptyShardOfAFolderWithReportsSaysSoAndExitsZero) {
    // One report shared between two shards must leave one of them empty. Which one is left open,
    // so the test does not depend on how the program assigns a report.
    const std::string source = temp.folder("one/reports");
    fs::create_symlink(kExamples + "/sales.sqlite", temp.path() / "one/sales.sqlite");
    fs::copy_file(kReports + "/Monthly Summary.rep", fs::path(source) / "Monthly Summary.rep");
    int empty = 0;
    for (const char* shard : {"1/2", "2/2"}) {
        const ChildResult result = runShard(source, shard);
        EXPECT_EQ(result.status, 0) << result.err;
        // This shard has the report, so the checks for an empty one do not apply to it.
        if (result.out.find("Processing: Monthly Summary.rep\n") != std::string::npos)
            continue;
        ++empty;
        // The whole output is this one line: an empty shard logs no start or finish and makes no
        // logon. It also ends with 0, unlike an empty source folder, so a scheduler does not take
        // it for a failure.
        EXPECT_EQ(result.out,
                  "Shard " + std::string(shard) + " holds none of the 1 selected report\n");
        EXPECT_EQ(result.err, "");
    }
    // Would be 2 if no shard ran the report and 0 if both did.
    EXPECT_EQ(empty, 1);
}

TEST_F(BrokenFixtures, HelpAndVersion) {
    // Neither option needs a source, a logon or any other setting, so both must be handled before
    // the job's arguments are checked.
    const ChildResult help = batch({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("--password-file FILE"));
    // One name per --report, as the README shows it.
    EXPECT_THAT(help.out, HasSubstr("--report NAME   "));
    EXPECT_THAT(help.out, HasSubstr("repeat --report for more"));
    const ChildResult version = batch({"--version"});
    EXPECT_EQ(version.status, 0);
    // Three numbers separated by dots and nothing else, so that scripts can read the version from
    // the line.
    EXPECT_THAT(version.out, MatchesRegex("vantrel-batch [0-9]+\\.[0-9]+\\.[0-9]+\n"));
}

} // namespace
} // namespace vantrel::cli
