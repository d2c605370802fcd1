/*
 * Checks JobFile in both directions: a TOML file read into a JobSpec, and a JobSpec written so
 * that reading it gives the job back. Most tests write a text to the fixture's job.toml, read it
 * and compare the whole job with one built by hand, so a value that lands in the wrong field shows
 * up. Refused texts go through errorOf, which turns the exception into its message. Further tests
 * cover defaults for missing keys and relative paths, which count from the job file's folder.
 */
#include "jobfile/JobFile.h"
#include "support/UniqueFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace vantrel::jobfile {
namespace {

using ::testing::HasSubstr;

class JobFileTest : public ::testing::Test {
protected:
    JobFileTest()
        : m_folder(support::makeUniqueFolder("vantrel-job")),
          m_path((m_folder / "job.toml").string()) {}
    ~JobFileTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // Binary mode keeps the line ends as given. The stream is a temporary, so the file is complete
    // and closed before anything reads it.
    void writeText(const std::string& text) { std::ofstream(m_path, std::ios::binary) << text; }
    // Gives the refusal's message, or "no error" if the text was accepted, so a test can check
    // either with one comparison. Only JobFileError is caught; another exception type passes
    // through and fails the test.
    std::string errorOf(const std::string& text) {
        writeText(text);
        try {
            JobFile::read(m_path);
        } catch (const JobFileError& error) {
            return error.what();
        }
        return "no error";
    }

    // Has to stay declared before m_path, since members are initialised in this order and the path
    // is built from the folder.
    std::filesystem::path m_folder;
    std::string m_path;
};

TEST_F(JobFileTest, ReadsEverySettingUnderItsOptionName) {
    // The [prompt] table has to come last: in TOML, keys after a table header belong to that
    // table, so a setting below it would be read as a prompt.
    writeText(R"(source = "/data/reports"
report = ["Stock.rep", "Sales.rep"]
target = "/data/out"
format = "pdf"
logon = "FreehandSQL"
user = "ann"
cms = "CMS1"
affix = "datetime"
affix-after = true
apply-prompts = false
password-file = "/etc/vantrel/pw"
reader-user = "reader"
reader-system = "CMS2"
reader-password-file = "/etc/vantrel/reader.pw"
engine = "Local"
profile = "/data/profile"
report-timeout = 1.5
retries = 2
jobs = 4
mail-to = ["ops@example.com", "night@example.org"]
mail-from = "reports@example.com"
smtp = "smtps://mail.example.com:465"
smtp-user = "night"
smtp-password-file = "/etc/vantrel/smtp.pw"
smtp-ca-file = "/etc/vantrel/ca.pem"
mail-attach = true
mail-attach-limit = "2M"
summary-json = "/data/out/summary.json"
max-result-size = "2T"
min-temp-free = 1048576

[prompt]
Year = "2007"
"Enter region:" = "North"
)");
    batch::JobSpec expected;
    expected.source = "/data/reports";
    expected.reports = std::vector<std::string>{"Stock.rep", "Sales.rep"};
    expected.target = "/data/out";
    expected.format = batch::OutputFormat::PDF;
    expected.logon = batch::LogonType::FreehandSQL;
    expected.user = "ann";
    expected.cms = "CMS1";
    expected.affix = batch::AffixKind::DateTime;
    expected.affixPlace = batch::AffixPlace::After;
    expected.applyPrompts = false;
    expected.passwordSource = batch::PasswordSource::File;
    expected.passwordFile = "/etc/vantrel/pw";
    expected.reader = {"reader", "CMS2", "/etc/vantrel/reader.pw"};
    expected.engine = reportapp::Engine::Local;
    expected.profile = "/data/profile";
    // The file gives seconds and may use fractions, while the job holds milliseconds: 1.5 becomes
    // 1500.
    expected.reportTimeout = std::chrono::milliseconds(1500);
    expected.retries = 2;
    expected.jobs = 4;
    // Filled by position, so the values have to follow the order of the struct's fields. The limit
    // "2M" is 2 times 2 to the power of 20, which is 2097152 bytes.
    expected.mail = {{"ops@example.com", "night@example.org"},
                     "reports@example.com",
                     "smtps://mail.example.com:465",
                     "night",
                     "/etc/vantrel/smtp.pw",
                     "/etc/vantrel/ca.pem",
                     true,
                     std::uint64_t{2} << 20};
    expected.summaryFile = "/data/out/summary.json";
    // The two limits show both ways to give a size: "2T" is 2 times 2 to the power of 40 bytes,
    // and the plain number 1048576 is taken as bytes, equal to 1 shifted by 20.
    expected.resultStore = {std::uint64_t{2} << 40, std::uint64_t{1} << 20};
    // In the file's order, not by name.
    expected.presets = {{"Year", "2007"}, {"Enter region:", "North"}};
    EXPECT_EQ(JobFile::read(m_path), expected);
}

TEST_F(JobFileTest, AKeyLeftOutTakesTheJobValuesDefault) {
    struct Case {
        const char* text;
        std::function<void(batch::JobSpec&)> expect; // the changes from the default job
    };
    const Case cases[] = {
        {"", [](batch::JobSpec&) {}},
        // No report key runs every report; an empty list runs none.
        {"report = []", [](batch::JobSpec& j) { j.reports = std::vector<std::string>{}; }},
        // Prompt values tick apply-prompts unless the file says otherwise.
        {"[prompt]\nYear = \"2007\"",
         [](batch::JobSpec& j) {
             j.presets = {{"Year", "2007"}};
             j.applyPrompts = true;
         }},
        {"apply-prompts = false\n[prompt]\nYear = \"2007\"",
         [](batch::JobSpec& j) {
             j.presets = {{"Year", "2007"}};
         }},
        {"password-stdin = true",
         [](batch::JobSpec& j) { j.passwordSource = batch::PasswordSource::Stdin; }},
        {"password-stdin = false\npassword-file = \"/etc/pw\"",
         [](batch::JobSpec& j) {
             // A password-stdin of false counts as not given, so it does not clash with
             // password-file; with true, the same pair is refused in kRefused.
             j.passwordSource = batch::PasswordSource::File;
             j.passwordFile = "/etc/pw";
         }},
    };
    for (const Case& c : cases) {
        writeText(c.text);
        // Starts from a default job for each case, so the comparison also shows that no setting
        // other than the listed ones has changed.
        batch::JobSpec expected;
        c.expect(expected);
        EXPECT_EQ(JobFile::read(m_path), expected) << c.text;
    }
}

struct RefusedCase {
    // The message is only a part of the expected text, so a case can leave out the position where
    // that is not its point.
    const char* text;
    const char* message;
};

// Shared by the cases whose timeout is no usable number: zero, nan, infinite, too large, or a
// string. 0.0004 seconds is refused too, as it is less than the one millisecond the job can hold.
const char* const kTimeoutRange =
    "\"report-timeout\" must be a number of seconds from 0.001 to 604800";

// For a bad value the column is where the value starts, not the key: in format = "Word" the
// opening quote is character 10. Choices must match exactly, so "Universe " with its trailing
// blank is refused. Control characters in names come out escaped, such as \x1B, and not as raw
// bytes. Size suffixes end at T, which is why "1P" fails.
const RefusedCase kRefused[] = {
    {"format = \"Word\"", "line 1, column 10: \"format\" must be one of Excel, PDF, RTF, TXT, "
                          "not \"Word\""},
    {"logon = \"Universe \"", "\"logon\" must be one of Universe, FreehandSQL, not \"Universe \""},
    {"engine = \"remote\"", "\"engine\" must be one of local, com, not \"remote\""},
    {"password-stdin = true\npassword-file = \"pw\"",
     "it gives both password-stdin and password-file"},
    {"colour = \"red\"", "line 1, column 10: unknown key \"colour\""},
    {"retries = \"two\"", "\"retries\" must be a whole number"},
    {"jobs = 0", "line 1, column 8: \"jobs\" must be from 1 to 64"},
    {"affix-after = 1", "\"affix-after\" must be true or false"},
    {"report = \"Sales.rep\"", "\"report\" must be an array of strings"},
    {"report-timeout = 0", kTimeoutRange},
    {"report-timeout = nan", kTimeoutRange},
    {"report-timeout = -inf", kTimeoutRange},
    {"report-timeout = 1e20", kTimeoutRange},
    {"report-timeout = 9_223_372_036_854_775_807", kTimeoutRange},
    {"report-timeout = 0.0004", kTimeoutRange},
    {"report-timeout = \"10\"", kTimeoutRange},
    {"[prompt]\nRegion = 3", "line 2, column 10: prompt \"Region\" must have a string value"},
    {"[prompt]\n\"Reg\\u001bion\" = 'North'",
     "line 2, column 18: the prompt name \"Reg\\x1Bion\" holds a control character"},
    {"\"col\\u0000our\" = 1", "line 1, column 18: unknown key \"col\\x00our\""},
    {"password = \"s3cret\"", "key \"password\" would store a password"},
    {"reader-password = \"s3cret\"", "key \"reader-password\" would store a password"},
    {"smtp-password = \"s3cret\"", "key \"smtp-password\" would store a password"},
    {"source = \"/x\"\nsource = \"/y\"", "line 2"},
    {"format = ", "line 1, column 10"},
    {"max-result-size = \"1.5G\"",
     "line 1, column 19: \"max-result-size\" must be a size above 0 such as 512M or 16G (K, M, "
     "G, T: KiB to TiB), not \"1.5G\""},
    {"min-temp-free = \"0K\"", "\"min-temp-free\" must be a size above 0"},
    {"shard = \"3/2\"", "line 1, column 9: \"shard\" must be K/N with N from 1 to 100000"},
    {"shard = 2", "\"shard\" must be a string"},
    {"burst = \"Region\"", "\"burst\": \"Region\" is not NAME=V1,V2,... or NAME=@FILE"},
    {"burst = \"Region=\"", "has no values"},
    {"min-temp-free = \"1P\"", "not \"1P\""},
    {"max-result-size = 0", "\"max-result-size\" must be more than 0 bytes"},
    {"min-temp-free = -5", "\"min-temp-free\" must be more than 0 bytes"},
    {"max-result-size = 1.5", "\"max-result-size\" must be a number of bytes or a size such as "
                              "\"16G\""},
};

TEST_F(JobFileTest, RefusesWhatAJobMayNotHoldNamingTheFileAndTheKey) {
    for (const RefusedCase& c : kRefused) {
        const std::string message = errorOf(c.text);
        EXPECT_THAT(message, HasSubstr("Cannot use job file \"" + m_path + "\"")) << c.text;
        EXPECT_THAT(message, HasSubstr(c.message)) << c.text;
    }
    // The key alone is named, because quoting the value would copy the password to wherever the
    // message is shown.
    EXPECT_THAT(errorOf("password = \"s3cret\""), ::testing::Not(HasSubstr("s3cret")));
    // Both ends of the range belong to it, so these two values must be accepted.
    for (const char* bound : {"report-timeout = 0.001", "report-timeout = 604800"})
        EXPECT_EQ(errorOf(bound), "no error") << bound;
}

TEST_F(JobFileTest, WritesWhatItReadsBack) {
    batch::JobSpec job;
    job.source = "/data/reports";
    // An empty list is not the same as no list: it has to be written as report = [], because a
    // missing key would read back as every report.
    job.reports = std::vector<std::string>{};
    job.format = batch::OutputFormat::RTF;
    job.affix = batch::AffixKind::DateTime;
    job.passwordSource = batch::PasswordSource::Stdin;
    job.reportTimeout = std::chrono::milliseconds(1500);
    job.retries = 1;
    job.jobs = 3;
    job.mail.to = {"ops@example.com"};
    job.mail.server = "smtp://relay:25";
    job.mail.attach = true;
    job.engine = reportapp::Engine::Com;
    // 512 shifted by 20 is 536870912 bytes, or 512M; it has to come back as exactly this number.
    job.resultStore.maxResultSize = std::uint64_t{512} << 20;
    // Chosen to be awkward for the writer: names with a blank, a colon or an equals sign must be
    // quoted as keys, the quotes inside a value must survive, and an empty value must not be
    // dropped.
    job.presets = {{"Year", "2007"}, {"Enter region:", "North \"East\""}, {"A = b", ""}};
    job.nameTemplate = "{file}_{prev-month:%Y%m}";
    job.burst = {"Enter region:", {"North", "South"}, ""};
    job.shard = batch::Shard{2, 3};

    JobFile::write(m_path, job);
    EXPECT_EQ(JobFile::read(m_path), job);
    // Closed before the file is written again, which Windows refuses for an open file.
    const std::string text = [&] {
        std::ifstream in(m_path);
        return std::string{std::istreambuf_iterator<char>(in), {}};
    }();
    // Every choice in its table's spelling; a password never.
    EXPECT_THAT(text, HasSubstr("format = 'RTF'"));
    EXPECT_THAT(text, HasSubstr("affix = 'DateTime'"));
    EXPECT_THAT(text, HasSubstr("report = []"));
    // The burst is one string of the form NAME=V1,V2, so the prompt name and its two values have
    // to be joined here and split again on reading.
    EXPECT_THAT(text, HasSubstr("burst = 'Enter region:=North,South'"));
    EXPECT_THAT(text, HasSubstr("shard = '2/3'"));
    // The blank and the equals sign in the pattern matter: the file does hold a password-stdin key
    // for this job, and the bare word would match it.
    EXPECT_THAT(text, ::testing::Not(HasSubstr("password =")));

    // A later value of the same prompt replaces the earlier one in its place.
    job.presets.push_back({"Year", "2008"});
    JobFile::write(m_path, job);
    // A TOML table can hold a key only once, so the two Year entries cannot both be written. The
    // job read back therefore differs from the one written, and the expectation is set to the
    // merged list: 2008, in first place.
    job.presets = {{"Year", "2008"}, {"Enter region:", "North \"East\""}, {"A = b", ""}};
    EXPECT_EQ(JobFile::read(m_path), job);

    // A missing folder is not created on the way, and a failed write uses the same exception type
    // as a failed read.
    EXPECT_THROW(JobFile::write("/nonexistent-folder/job.toml", job), JobFileError);
}

// A job started from another folder finds what its file names beside it.
TEST_F(JobFileTest, RelativePathsAreTakenFromTheJobFilesFolder) {
    namespace fs = std::filesystem;
    // A folder inside the fixture's own, so that "../out" still points into the temp folder. It is
    // made absolute because the paths read back are compared with paths built from it.
    const fs::path folder = fs::absolute(fs::path(m_path).parent_path() / "vantrel-job-folder");
    fs::create_directories(folder);
    const std::string path = (folder / "night.toml").string();
    std::ofstream(path, std::ios::binary)
        << "source = 'reports'\ntarget = '../out'\npassword-file = './pw'\n"
           "reader-password-file = 'r.pw'\nprofile = '.'\nsummary-json = 'logs/s.json'\n";
    // Works on the text alone, so the named files need not exist. It folds "." and ".." away:
    // "../out" gives the folder out beside the job file's folder, and "./pw" gives pw inside it.
    const auto at = [&](const char* relative) { return (folder / relative).lexically_normal(); };
    const batch::JobSpec job = JobFile::read(path);
    // Compared as paths rather than strings, so the kind of separator makes no difference on
    // Windows.
    EXPECT_EQ(fs::path(job.source), at("reports"));
    EXPECT_EQ(fs::path(job.target), at("../out"));
    EXPECT_EQ(fs::path(job.passwordFile), at("pw"));
    EXPECT_EQ(fs::path(job.reader.passwordFile), at("r.pw"));
    // The normal form of a path ending in "." keeps a trailing separator, and path comparison
    // tells "folder/" from "folder", so the profile read back must end in one too.
    EXPECT_EQ(fs::path(job.profile), at("."));
    EXPECT_EQ(fs::path(job.summaryFile), at("logs/s.json"));
    // A path with a root, and a key left out, stay as they are.
    std::ofstream(path, std::ios::binary) << "source = '/data/reports'\n";
    EXPECT_EQ(JobFile::read(path).source, "/data/reports");
    // Joining an empty value to the folder would turn "no target given" into the job file's own
    // folder.
    EXPECT_EQ(JobFile::read(path).target, "");
    fs::remove_all(folder);
}

TEST_F(JobFileTest, AMissingFileSaysSo) {
    // A file that cannot be opened raises the same type as bad content, so a caller needs only one
    // handler.
    EXPECT_THROW(JobFile::read(m_path + ".absent"), JobFileError);
}

} // namespace
} // namespace vantrel::jobfile
