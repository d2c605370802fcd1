/*
 * Provides a table of jobs, each described in several equivalent ways: as the text of a TOML job
 * file, as command-line arguments, as steps on a JobWindow and as changes to a default
 * batch::JobSpec. A test can feed any of the first three to its reader and compare the outcome
 * with the last. Settings that a row doesn't mention keep their defaults, as the first row shows
 * for all of them. A changed value has to be changed in each form of its row, or the forms no
 * longer describe the same job.
 */
#include "support/JobTable.h"

namespace vantrel::support {

using namespace std::chrono_literals;

namespace {

// The options one after the other, each with its value if it takes one.
std::vector<std::string> options(std::initializer_list<std::vector<std::string>> given) {
    // Flattens the groups in order: {"--user", "ann"} adds two arguments and {"--affix-after"}
    // one.
    std::vector<std::string> arguments;
    for (const std::vector<std::string>& option : given)
        arguments.insert(arguments.end(), option.begin(), option.end());
    return arguments;
}

} // namespace

// The rows below pick reports by these names, so a renamed report must change there too. The list
// is built on the first call and the reference stays valid afterwards.
const std::vector<std::string>& jobTableReports() {
    static const std::vector<std::string> names{"Sales.rep", "Stock.rep", "Wages.rep"};
    return names;
}

// The folder must not contain an apostrophe, which would end the TOML literal string. The
// callbacks keep their own copy of the folder, since they are run after this function has
// returned.
std::vector<JobTableRow> jobTable(const std::string& folder) {
    // TOML literal strings hold a path as it is, backslashes included.
    const std::string path = "'" + folder + "'";
    return {
        {"nothing given takes every default", "", {}, [](JobWindow&) {}, [](batch::JobSpec&) {}},
        {"every setting, words in any letter case",
         "source = " + path + "\nreport = [\"Stock.rep\", \"Sales.rep\"]\ntarget = " + path +
             "\nformat = \"pdf\"\nlogon = \"freehandsql\"\nuser = \"ann\"\ncms = \"CMS1\"\n"
             "affix = \"DATETIME\"\naffix-after = true\npassword-file = '/etc/vantrel/pw'\n"
             "reader-user = \"reader\"\nreader-system = \"CMS2\"\n"
             "reader-password-file = '/etc/vantrel/reader.pw'\nengine = \"Local\"\n"
             "profile = '/var/vantrel'\nmax-result-size = \"512M\"\nmin-temp-free = 1048576\n"
             "report-timeout = 1.5\nretries = 2\nsummary-json = '/var/vantrel/summary.json'\n",
         options({{"--source", folder},
                  {"--report", "Stock.rep"},
                  {"--report", "Sales.rep"},
                  {"--target", folder},
                  {"--format", "PDF"},
                  {"--logon", "FreehandSQL"},
                  {"--user", "ann"},
                  {"--cms", "CMS1"},
                  {"--affix", "datetime"},
                  {"--affix-after"},
                  {"--password-file", "/etc/vantrel/pw"},
                  {"--reader-user", "reader"},
                  {"--reader-system", "CMS2"},
                  {"--reader-password-file", "/etc/vantrel/reader.pw"},
                  {"--engine", "LOCAL"},
                  {"--profile", "/var/vantrel"},
                  {"--max-result-size", "512m"},
                  {"--min-temp-free", "1M"},
                  {"--report-timeout", "1.5"},
                  {"--retries", "2"},
                  {"--summary-json", "/var/vantrel/summary.json"}}),
         [folder](JobWindow& w) {
             // These settings reach the window through an opened job file; the steps after it
             // enter the others as a user would.
             w.openJob("password-file = '/etc/vantrel/pw'\nreader-user = \"reader\"\n"
                       "reader-system = \"CMS2\"\n"
                       "reader-password-file = '/etc/vantrel/reader.pw'\n"
                       "max-result-size = \"512M\"\nmin-temp-free = 1048576\n"
                       "summary-json = '/var/vantrel/summary.json'\n");
             w.openSource(folder);
             // Stock comes before Sales here, against the order of jobTableReports, so the row
             // also shows that the given order is kept.
             w.selectReports({"Stock.rep", "Sales.rep"});
             w.openTarget(folder);
             w.choose("OutPutFormat", "PDF");
             w.choose("LogonType", "FreehandSQL");
             w.type("UserName", "ann");
             w.type("lsCMS", "CMS1");
             w.click("Ops");
             w.choose("Prefix", "DateTime");
             w.click("btAfter");
             // The timeout is in seconds, so 1.5 must come out as 1500ms in the JobSpec.
             w.runOptions(1.5, 2);
         },
         [folder](batch::JobSpec& j) {
             j.source = folder;
             j.reports = std::vector<std::string>{"Stock.rep", "Sales.rep"};
             j.target = folder;
             j.format = batch::OutputFormat::PDF;
             j.logon = batch::LogonType::FreehandSQL;
             j.user = "ann";
             j.cms = "CMS1";
             j.affix = batch::AffixKind::DateTime;
             j.affixPlace = batch::AffixPlace::After;
             j.passwordSource = batch::PasswordSource::File;
             j.passwordFile = "/etc/vantrel/pw";
             // Filled by position: user, system, password file.
             j.reader = {"reader", "CMS2", "/etc/vantrel/reader.pw"};
             j.engine = reportapp::Engine::Local;
             j.profile = "/var/vantrel";
             // The largest result size comes first, then the least free temporary space. A shift
             // by 20 multiplies by 1048576, so 512M is 536870912 bytes, and "1M" on the command
             // line equals the 1048576 written out in the job file.
             j.resultStore = {std::uint64_t{512} << 20, std::uint64_t{1} << 20};
             j.reportTimeout = 1500ms;
             j.retries = 2;
             j.summaryFile = "/var/vantrel/summary.json";
         }},
        {"prompts in their order, applied; the password from standard input",
         "source = " + path +
             "\nreport = [\"Wages.rep\"]\nformat = \"Txt\"\naffix = \"date\"\n"
             "password-stdin = true\n\n[prompt]\nYear = \"2007\"\n\"Enter region:\" = \"North\"\n",
         {"--source", folder, "--report", "Wages.rep", "--format", "txt", "--affix", "Date",
          "--password-stdin", "--prompt", "Year=2007", "--prompt", "Enter region:=North"},
         [folder](JobWindow& w) {
             w.openJob("password-stdin = true\n");
             w.openSource(folder);
             w.selectReports({"Wages.rep"});
             w.choose("OutPutFormat", "TXT");
             w.click("Ops");
             w.click("ApplyPrompts");
             // The names must match exactly, colon included. "Enter region:" is quoted in the TOML
             // text because a bare key can't hold a space or a colon, and on the command line the
             // name runs up to the equals sign.
             w.setPrompt("Year", "2007");
             w.setPrompt("Enter region:", "North");
         },
         [folder](batch::JobSpec& j) {
             j.source = folder;
             j.reports = std::vector<std::string>{"Wages.rep"};
             j.format = batch::OutputFormat::TXT;
             j.affix = batch::AffixKind::Date;
             j.passwordSource = batch::PasswordSource::Stdin;
             // Neither the job file nor the arguments of this row ask for prompts to be applied:
             // giving values is enough to turn it on. In the window it takes a click of its own.
             j.applyPrompts = true;
             j.presets = {{"Year", "2007"}, {"Enter region:", "North"}};
         }},
        {"stored prompt values applied without presets; a Universe logon's system",
         "apply-prompts = true\nlogon = \"UNIVERSE\"\ncms = \"Main CMS\"\nuser = \"bob\"\n"
         "engine = \"com\"\nretries = 0\n",
         {"--apply-prompts", "--logon", "universe", "--cms", "Main CMS", "--user", "bob",
          "--engine", "Com", "--retries", "0"},
         [](JobWindow& w) {
             w.click("ApplyPrompts");
             w.type("lsCMS", "Main CMS");
             w.type("UserName", "bob");
         },
         [](batch::JobSpec& j) {
             // No presets are set, so the list stays empty although prompts are applied. Logon and
             // retries aren't set here either, so the row holds only while Universe and 0 are the
             // defaults of JobSpec.
             j.applyPrompts = true;
             j.cms = "Main CMS";
             j.user = "bob";
             j.engine = reportapp::Engine::Com;
         }},
    };
}

} // namespace vantrel::support
