/*
 * Feeds argument lists and one job file to the command line parser and checks the outcome: its
 * kind, its text, its mode and the job it built. Nothing is exported and no program is started, so
 * a failure here lies in parsing alone. Tables drive the refusals and the sizes, while the other
 * tests build whole argument lists and compare single fields or the entire job. The last test also
 * writes job files into a temporary folder and shows which side wins when file and options both
 * give a value.
 */
#include "cli/CommandLine.h"

#include "TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vantrel::cli {
namespace {

using Kind = ParseOutcome::Kind;
using ::testing::HasSubstr;

// Builds a new CommandLine for each call, so no option carries over from one case to the next. The
// list holds options only, without a program name in front.
ParseOutcome parse(std::vector<std::string> args) {
    return CommandLine().parse(args);
}

// One refused command line. The message is matched by a part of it, so its wording can change as
// long as it still names the culprit.
struct UsageCase {
    std::vector<std::string> args;
    const char* mentions; // a text the message must hold
};

// Shared by the rows for not-a-number, infinite, too large, too small and non-numeric text, which
// must all end in the same message. The last test checks that both bounds themselves are accepted.
const char* const kTimeoutRange =
    "--report-timeout: must be a number of seconds from 0.001 to 604800";

// Some rows guard against lenient matching: "1" must not pass as the number of a format, and
// "Universe " with its trailing space must not pass as a logon word. A second --format is refused
// although --report may be repeated. A shard counts from 1, so both 0/3 and 4/3 lie outside it.
const UsageCase kUsageCases[] = {
    {{"--bogus"}, "--bogus"},
    {{"--password", "secret"}, "--password"},
    {{"stray"}, "stray"},
    {{"--source"}, "--source"},
    {{"--report"}, "--report"},
    {{"--format", "Word"}, "Word"},
    {{"--format", "1"}, "1"},
    {{"--format", "PDF", "--format", "TXT"}, "--format"},
    {{"--logon", "Universe "}, "Universe "},
    {{"--affix", "Weekly"}, "Weekly"},
    {{"--engine", "remote"}, "remote"},
    {{"--prompt", "Region"}, "Region"},
    {{"--prompt", "=North"}, "empty prompt name"},
    {{"--password-stdin", "--password-file", "pw.txt"}, "--password"},
    {{"--read-prompts", "--list-cms"}, "--"},
    {{"--report-timeout", "nan"}, kTimeoutRange},
    {{"--report-timeout", "-inf"}, kTimeoutRange},
    {{"--report-timeout", "1e300"}, kTimeoutRange},
    {{"--report-timeout", "604800.5"}, kTimeoutRange},
    {{"--report-timeout", "0.0004"}, kTimeoutRange},
    {{"--report-timeout", "ten"}, kTimeoutRange},
    {{"--shard", "0/3"}, "\"0/3\" is not K/N with N from 1 to 100000 and K from 1 to N"},
    {{"--shard", "4/3"}, "\"4/3\" is not K/N"},
    {{"--shard", "1/0"}, "\"1/0\" is not K/N"},
    {{"--shard", "1of3"}, "\"1of3\" is not K/N"},
    {{"--burst", "Region"}, "\"Region\" is not NAME=V1,V2,... or NAME=@FILE"},
    {{"--burst", "=North"}, "The burst has no prompt name"},
    {{"--burst", "Region="}, "has no values"},
    {{"--burst", "Region=@"}, "has no values"},
};

// The burst text splits at its first '=' and then at commas, so "Enter region:=North,South=1"
// gives the name "Enter region:" and the values "North" and "South=1". A value that starts with
// '@' goes to the file member instead and leaves the list of values empty.
TEST(CommandLine, TakesTheNightlyOptions) {
    const ParseOutcome outcome = parse({"--name-template", "{file}_{today}", "--burst",
                                        "Enter region:=North,South=1", "--shard", "2/3"});
    ASSERT_EQ(outcome.kind, Kind::Run) << outcome.text;
    EXPECT_EQ(outcome.job.nameTemplate, "{file}_{today}");
    EXPECT_EQ(outcome.job.burst, (batch::Burst{"Enter region:", {"North", "South=1"}, ""}));
    EXPECT_EQ(outcome.job.shard, (batch::Shard{2, 3}));
    EXPECT_EQ(parse({"--burst", "Region=@/data/regions.txt"}).job.burst,
              (batch::Burst{"Region", {}, "/data/regions.txt"}));
}

// Uses EXPECT rather than ASSERT so that one bad row does not hide the rows after it; the printed
// arguments tell which row failed.
TEST(CommandLine, RefusesBadUsageNamingWhatIsWrong) {
    for (const UsageCase& c : kUsageCases) {
        const ParseOutcome outcome = parse(c.args);
        const std::string joined = ::testing::PrintToString(c.args);
        EXPECT_EQ(outcome.kind, Kind::BadUsage) << joined;
        EXPECT_NE(outcome.text.find(c.mentions), std::string::npos)
            << joined << ": " << outcome.text;
    }
}

// Compares with a default-constructed JobSpec, so a default the parser sets for itself must agree
// with the one in the struct.
TEST(CommandLine, DefaultsAreTheWindowsDefaults) {
    const ParseOutcome outcome = parse({});
    ASSERT_EQ(outcome.kind, Kind::Run);
    EXPECT_EQ(outcome.mode, CliMode::Job);
    EXPECT_EQ(outcome.job, batch::JobSpec{});
}

// The words for format, logon, affix and engine are given in unusual letter case on purpose. An
// empty --reader-user is taken as a value and not as a missing one.
TEST(CommandLine, TakesEveryOptionAndItsWordsInAnyLetterCase) {
    const ParseOutcome outcome = parse({"--source",
                                        "/in",
                                        "--report",
                                        "B.rep",
                                        "--report",
                                        "A.rep",
                                        "--target",
                                        "/out",
                                        "--format",
                                        "txt",
                                        "--logon",
                                        "FREEHANDSQL",
                                        "--user",
                                        "jo",
                                        "--password-file",
                                        "pw",
                                        "--cms",
                                        "DemoCMS",
                                        "--affix",
                                        "dateTime",
                                        "--affix-after",
                                        "--engine",
                                        "LOCAL",
                                        "--profile",
                                        "/p",
                                        "--reader-user",
                                        "",
                                        "--reader-system",
                                        "Other",
                                        "--report-timeout",
                                        "2.5",
                                        "--retries",
                                        "3",
                                        "--summary-json",
                                        "/s.json"});
    ASSERT_EQ(outcome.kind, Kind::Run) << outcome.text;
    // Starts from the defaults and sets what the options should change. Comparing the whole job
    // then also catches an option that writes into a field it does not own.
    batch::JobSpec expected;
    expected.source = "/in";
    // Reports stay in the order given; they are not sorted.
    expected.reports = std::vector<std::string>{"B.rep", "A.rep"};
    expected.target = "/out";
    expected.format = batch::OutputFormat::TXT;
    expected.logon = batch::LogonType::FreehandSQL;
    expected.user = "jo";
    expected.passwordSource = batch::PasswordSource::File;
    expected.passwordFile = "pw";
    expected.cms = "DemoCMS";
    expected.affix = batch::AffixKind::DateTime;
    expected.affixPlace = batch::AffixPlace::After;
    expected.engine = reportapp::Engine::Local;
    expected.profile = "/p";
    expected.reader.system = "Other";
    // Fractions of a second survive as milliseconds: 2.5 becomes 2500.
    expected.reportTimeout = std::chrono::milliseconds(2500);
    expected.retries = 3;
    expected.summaryFile = "/s.json";
    EXPECT_EQ(outcome.job, expected);
}

struct SizeCase {
    const char* text;
    // Zero can serve as the mark for a refusal because a size of zero is itself refused.
    std::uint64_t bytes; // 0: refused
};

// Units are powers of 1024 in either letter case, so "3k" is 3072. The limit is that of a signed
// 64-bit number: 8388607T is 2^63 - 2^40 and fits, while 8388608T is exactly 2^63 and does not.
// Signs, fractions, spaces, hexadecimal and longer unit names are refused.
const SizeCase kSizeCases[] = {
    {"1", 1},
    {"4096", 4096},
    {"1K", 1024},
    {"3k", 3 * 1024},
    {"512M", std::uint64_t{512} << 20},
    {"16G", std::uint64_t{16} << 30},
    {"2t", std::uint64_t{2} << 40},
    {"8388607T", std::uint64_t{8388607} << 40}, // the largest a job file can hold
    {"8388608T", 0},
    {"99999999999999999999", 0},
    {"0", 0},
    {"0K", 0},
    {"", 0},
    {"M", 0},
    {"1.5G", 0},
    {"1 G", 0},
    {"1KB", 0},
    {"1KiB", 0},
    {"1P", 0},
    {"-1", 0},
    {"+1", 0},
    {"0x10", 0},
    {"ten", 0},
};

// Runs each row through both size options, which must follow the same rules and differ only in the
// limit they fill.
TEST(CommandLine, SizesTakeABinaryUnitAndRefuseZeroAndGarbageInOneLine) {
    for (const SizeCase& c : kSizeCases) {
        for (const std::string option : {"--max-result-size", "--min-temp-free"}) {
            const ParseOutcome outcome = parse({option, c.text});
            const std::string what = option + " \"" + c.text + "\"";
            if (c.bytes == 0) {
                EXPECT_EQ(outcome.kind, Kind::BadUsage) << what;
                EXPECT_THAT(outcome.text, HasSubstr(option + ": \"" + c.text + "\" is not a size"))
                    << what;
                // A message with a line break in it would spread over several lines of output.
                EXPECT_EQ(outcome.text.find('\n'), std::string::npos) << outcome.text;
                continue;
            }
            // Stops the test here, since the limits of a refused job would tell nothing.
            ASSERT_EQ(outcome.kind, Kind::Run) << what << ": " << outcome.text;
            const reportapp::ResultStoreLimits& limits = outcome.job.resultStore;
            EXPECT_EQ(option == "--max-result-size" ? limits.maxResultSize : limits.minTempFree,
                      c.bytes)
                << what;
        }
    }
}

// In "--prompt=B=2" the first '=' ends the option and the second splits name from value. "Year" is
// given twice: the later value wins but the prompt keeps its earlier place, so it stands before
// "B". Giving a prompt sets applyPrompts without --apply-prompts.
TEST(CommandLine, PromptsSplitAtTheFirstEqualsAndTickApplyPrompts) {
    const ParseOutcome outcome = parse({"--prompt", "Enter region:=North=East", "--prompt",
                                        "Year=", "--prompt=B=2", "--prompt", "Year=2008"});
    ASSERT_EQ(outcome.kind, Kind::Run) << outcome.text;
    EXPECT_EQ(outcome.job.presets,
              (std::vector<batch::PromptPreset>{
                  {"Enter region:", "North=East"}, {"Year", "2008"}, {"B", "2"}}));
    EXPECT_TRUE(outcome.job.applyPrompts);
}

// Each option is parsed alone, so the mode or field comes from that option and not from a
// combination.
TEST(CommandLine, ChoosesTheModes) {
    EXPECT_EQ(parse({"--read-prompts"}).mode, CliMode::ReadPrompts);
    EXPECT_EQ(parse({"--list-cms"}).mode, CliMode::ListCms);
    EXPECT_TRUE(parse({"--apply-prompts"}).job.applyPrompts);
    EXPECT_EQ(parse({"--password-stdin"}).job.passwordSource, batch::PasswordSource::Stdin);
}

TEST(CommandLine, HelpAndVersion) {
    const ParseOutcome help = parse({"--help"});
    EXPECT_EQ(help.kind, Kind::Help);
    for (const char* option :
         {"--source", "--report", "--target", "--format", "--logon", "--user", "--password-stdin",
          "--password-file", "--cms", "--affix", "--affix-after", "--prompt", "--apply-prompts",
          "--read-prompts", "--list-cms", "--engine", "--profile", "--max-result-size",
          "--min-temp-free"})
        EXPECT_NE(help.text.find(option), std::string::npos) << option;
    const ParseOutcome version = parse({"--version"});
    EXPECT_EQ(version.kind, Kind::Version);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(version.text.rfind("vantrel-batch ", 0), 0u) << version.text;
}

// Every clash is settled for the command line, but in different ways: a single value such as the
// format is replaced, the list of reports is replaced as a whole, and prompts are merged by name.
// A format in both places is not the duplicate that two --format options would be.
TEST(CommandLine, AJobFileGivesWhatTheCommandLineLeavesOut) {
    TempFolder temp;
    // The file gives one size as text with a unit and the other as a plain number of bytes, so
    // both spellings are read.
    const std::string job = temp.write("night.toml", R"(source = "/in"
report = ["A.rep"]
format = "PDF"
logon = "FreehandSQL"
affix = "Date"
retries = 2
report-timeout = 1.5
password-file = "/etc/pw"
max-result-size = "512M"
min-temp-free = 2147483648

[prompt]
Region = "North"
Year = "2007"
)");
    const ParseOutcome outcome =
        parse({"--job", job, "--format", "TXT", "--report", "B.rep", "--prompt", "Year=2008",
               "--password-stdin", "--min-temp-free", "3G"});
    ASSERT_EQ(outcome.kind, Kind::Run) << outcome.text;
    const batch::JobSpec& j = outcome.job;
    EXPECT_EQ(j.source, "/in");
    EXPECT_EQ(j.format, batch::OutputFormat::TXT);
    EXPECT_EQ(j.logon, batch::LogonType::FreehandSQL);
    EXPECT_EQ(j.reports, std::vector<std::string>{"B.rep"});
    EXPECT_EQ(j.affix, batch::AffixKind::Date);
    EXPECT_EQ(j.retries, 2);
    EXPECT_EQ(j.reportTimeout, std::chrono::milliseconds(1500));
    EXPECT_EQ(j.passwordSource, batch::PasswordSource::Stdin);
    // Choosing standard input must also clear the file's password path, or the job would name two
    // sources.
    EXPECT_EQ(j.passwordFile, "");
    EXPECT_EQ(j.resultStore.maxResultSize, std::uint64_t{512} << 20);
    EXPECT_EQ(j.resultStore.minTempFree, std::uint64_t{3} << 30);
    EXPECT_TRUE(j.applyPrompts);
    // A --prompt of a name the file gives takes its place.
    EXPECT_EQ(j.presets, (std::vector<batch::PromptPreset>{{"Region", "North"}, {"Year", "2008"}}));

    // An unknown key, a value of the wrong type and a password written in the file are each
    // refused. The message must name the file, since the mistake is not in the arguments the user
    // typed.
    for (const char* bad : {"colour = \"red\"", "retries = \"2\"", "password = \"x\""}) {
        temp.write("bad.toml", bad);
        const ParseOutcome refused = parse({"--job", temp.str() + "/bad.toml"});
        EXPECT_EQ(refused.kind, Kind::BadUsage) << bad;
        EXPECT_NE(refused.text.find("bad.toml"), std::string::npos) << refused.text;
    }
    // The edges of the timeout range: 0 is refused, 0.001 gives the smallest step of 1 ms, and
    // 604800 seconds are 168 hours.
    EXPECT_EQ(parse({"--report-timeout", "0"}).kind, Kind::BadUsage);
    EXPECT_EQ(parse({"--report-timeout", "0.001"}).job.reportTimeout, std::chrono::milliseconds(1));
    EXPECT_EQ(parse({"--report-timeout", "604800"}).job.reportTimeout, std::chrono::hours(168));
    EXPECT_EQ(parse({"--retries", "-1"}).kind, Kind::BadUsage);
}

} // namespace
} // namespace vantrel::cli
