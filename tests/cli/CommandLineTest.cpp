#include "cli/CommandLine.h"

#include "TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vantrel::cli {
namespace {

using Kind = ParseOutcome::Kind;
using ::testing::HasSubstr;

ParseOutcome parse(std::vector<std::string> args) {
    return CommandLine().parse(args);
}

struct UsageCase {
    std::vector<std::string> args;
    const char* mentions; // a text the message must hold
};

const char* const kTimeoutRange =
    "--report-timeout: must be a number of seconds from 0.001 to 604800";

const UsageCase kUsageCases[] = {
    {{"--bogus"}, "--bogus"},
    {{"--password", "secret"}, "--password"},
    {{"stray"}, "stray"},
    {{"--source"}, "--source"},
    {{"--report"}, "--report"},
    {{"--format", "Word"}, "Word"},
    {{"--format", "pdf"}, "pdf"},
    {{"--format", "PDF", "--format", "TXT"}, "--format"},
    {{"--logon", "universe"}, "universe"},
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
};

TEST(CommandLine, RefusesBadUsageNamingWhatIsWrong) {
    for (const UsageCase& c : kUsageCases) {
        const ParseOutcome outcome = parse(c.args);
        const std::string joined = ::testing::PrintToString(c.args);
        EXPECT_EQ(outcome.kind, Kind::BadUsage) << joined;
        EXPECT_NE(outcome.text.find(c.mentions), std::string::npos)
            << joined << ": " << outcome.text;
    }
}

TEST(CommandLine, DefaultsAreTheWindowsDefaults) {
    const ParseOutcome outcome = parse({});
    ASSERT_EQ(outcome.kind, Kind::Run);
    const CliOptions& o = outcome.options;
    EXPECT_EQ(o.mode, CliMode::Job);
    EXPECT_EQ(o.format, "Excel");
    EXPECT_EQ(o.logon, "Universe");
    EXPECT_TRUE(o.source.empty());
    EXPECT_TRUE(o.target.empty());
    EXPECT_TRUE(o.reports.empty());
    EXPECT_TRUE(o.affixKind.empty());
    EXPECT_FALSE(o.affixAfter);
    EXPECT_FALSE(o.applyPrompts);
    EXPECT_FALSE(o.passwordStdin);
    EXPECT_FALSE(o.readerUser || o.readerSystem || o.readerPasswordFile);
    EXPECT_TRUE(o.engine.empty());
    EXPECT_EQ(o.resultStore.maxResultSize, std::uint64_t{16} << 30);
    EXPECT_EQ(o.resultStore.minTempFree, std::uint64_t{1} << 30);
}

TEST(CommandLine, TakesEveryOption) {
    const ParseOutcome outcome = parse({"--source",
                                        "/in",
                                        "--report",
                                        "B.rep",
                                        "--report",
                                        "A.rep",
                                        "--target",
                                        "/out",
                                        "--format",
                                        "TXT",
                                        "--logon",
                                        "FreehandSQL",
                                        "--user",
                                        "jo",
                                        "--password-file",
                                        "pw",
                                        "--cms",
                                        "DemoCMS",
                                        "--affix",
                                        "DateTime",
                                        "--affix-after",
                                        "--engine",
                                        "local",
                                        "--profile",
                                        "/p",
                                        "--reader-user",
                                        "",
                                        "--reader-system",
                                        "Other"});
    ASSERT_EQ(outcome.kind, Kind::Run) << outcome.text;
    const CliOptions& o = outcome.options;
    EXPECT_EQ(o.source, "/in");
    EXPECT_EQ(o.reports, (std::vector<std::string>{"B.rep", "A.rep"}));
    EXPECT_EQ(o.target, "/out");
    EXPECT_EQ(o.format, "TXT");
    EXPECT_EQ(o.logon, "FreehandSQL");
    EXPECT_EQ(o.user, "jo");
    EXPECT_EQ(o.passwordFile, "pw");
    EXPECT_EQ(o.cms, "DemoCMS");
    EXPECT_EQ(o.affixKind, "DateTime");
    EXPECT_TRUE(o.affixAfter);
    EXPECT_EQ(o.engine, "local");
    EXPECT_EQ(o.profile, "/p");
    EXPECT_EQ(o.readerUser, std::optional<std::string>(""));
    EXPECT_EQ(o.readerSystem, std::optional<std::string>("Other"));
    EXPECT_FALSE(o.readerPasswordFile);
}

struct SizeCase {
    const char* text;
    std::uint64_t bytes; // 0: refused
};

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

TEST(CommandLine, SizesTakeABinaryUnitAndRefuseZeroAndGarbageInOneLine) {
    for (const SizeCase& c : kSizeCases) {
        for (const std::string option : {"--max-result-size", "--min-temp-free"}) {
            const ParseOutcome outcome = parse({option, c.text});
            const std::string what = option + " \"" + c.text + "\"";
            if (c.bytes == 0) {
                EXPECT_EQ(outcome.kind, Kind::BadUsage) << what;
                EXPECT_THAT(outcome.text, HasSubstr(option + ": \"" + c.text + "\" is not a size"))
                    << what;
                EXPECT_EQ(outcome.text.find('\n'), std::string::npos) << outcome.text;
                continue;
            }
            ASSERT_EQ(outcome.kind, Kind::Run) << what << ": " << outcome.text;
            const reportapp::ResultStoreLimits& limits = outcome.options.resultStore;
            EXPECT_EQ(option == "--max-result-size" ? limits.maxResultSize : limits.minTempFree,
                      c.bytes)
                << what;
        }
    }
}

TEST(CommandLine, PromptsSplitAtTheFirstEqualsAndTickApplyPrompts) {
    const ParseOutcome outcome =
        parse({"--prompt", "Enter region:=North=East", "--prompt", "Year=", "--prompt=B=2"});
    ASSERT_EQ(outcome.kind, Kind::Run) << outcome.text;
    EXPECT_EQ(
        outcome.options.prompts,
        (std::vector<PromptPreset>{{"Enter region:", "North=East"}, {"Year", ""}, {"B", "2"}}));
    EXPECT_TRUE(outcome.options.applyPrompts);
}

TEST(CommandLine, ChoosesTheModes) {
    EXPECT_EQ(parse({"--read-prompts"}).options.mode, CliMode::ReadPrompts);
    EXPECT_EQ(parse({"--list-cms"}).options.mode, CliMode::ListCms);
    EXPECT_TRUE(parse({"--apply-prompts"}).options.applyPrompts);
    EXPECT_TRUE(parse({"--password-stdin"}).options.passwordStdin);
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
    EXPECT_EQ(version.text.rfind("vantrel-batch ", 0), 0u) << version.text;
}

TEST(CommandLine, AJobFileGivesWhatTheCommandLineLeavesOut) {
    TempFolder temp;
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
    const CliOptions& o = outcome.options;
    EXPECT_EQ(o.source, "/in");
    EXPECT_EQ(o.format, "TXT");
    EXPECT_EQ(o.logon, "FreehandSQL");
    EXPECT_EQ(o.reports, std::vector<std::string>{"B.rep"});
    EXPECT_EQ(o.affixKind, "Date");
    EXPECT_EQ(o.retries, 2);
    EXPECT_EQ(o.reportTimeout, 1.5);
    EXPECT_TRUE(o.passwordStdin);
    EXPECT_EQ(o.passwordFile, "");
    EXPECT_EQ(o.resultStore.maxResultSize, std::uint64_t{512} << 20);
    EXPECT_EQ(o.resultStore.minTempFree, std::uint64_t{3} << 30);
    EXPECT_TRUE(o.applyPrompts);
    EXPECT_EQ(o.prompts,
              (std::vector<PromptPreset>{{"Region", "North"}, {"Year", "2007"}, {"Year", "2008"}}));

    for (const char* bad : {"colour = \"red\"", "retries = \"2\"", "password = \"x\""}) {
        temp.write("bad.toml", bad);
        const ParseOutcome refused = parse({"--job", temp.str() + "/bad.toml"});
        EXPECT_EQ(refused.kind, Kind::BadUsage) << bad;
        EXPECT_NE(refused.text.find("bad.toml"), std::string::npos) << refused.text;
    }
    EXPECT_EQ(parse({"--report-timeout", "0"}).kind, Kind::BadUsage);
    EXPECT_EQ(parse({"--report-timeout", "0.001"}).options.reportTimeout, 0.001);
    EXPECT_EQ(parse({"--report-timeout", "604800"}).options.reportTimeout, 604800.0);
    EXPECT_EQ(parse({"--retries", "-1"}).kind, Kind::BadUsage);
}

} // namespace
} // namespace vantrel::cli
