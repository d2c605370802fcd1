#include "jobfile/JobFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vantrel::jobfile {
namespace {

using ::testing::HasSubstr;

class JobFileTest : public ::testing::Test {
protected:
    JobFileTest()
        : m_path((std::filesystem::temp_directory_path() /
                  ("vantrel-job-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                   ".toml"))
                     .string()) {}
    ~JobFileTest() override { std::filesystem::remove(m_path); }

    void writeText(const std::string& text) { std::ofstream(m_path, std::ios::binary) << text; }
    std::string errorOf(const std::string& text) {
        writeText(text);
        try {
            JobFile::read(m_path);
        } catch (const JobFileError& error) {
            return error.what();
        }
        return "no error";
    }

    std::string m_path;
};

TEST_F(JobFileTest, ReadsEverySettingUnderItsOptionName) {
    writeText(R"(source = "/data/reports"
report = ["Sales.rep", "Stock.rep"]
target = "/data/out"
format = "PDF"
logon = "FreehandSQL"
user = "ann"
cms = "CMS1"
affix = "Date"
affix-after = true
apply-prompts = true
password-file = "/etc/vantrel/pw"
report-timeout = 300
retries = 2
summary-json = "/data/out/summary.json"
max-result-size = "2T"
min-temp-free = 1048576

[prompt]
"Enter region:" = "North"
Year = "2007"
)");
    const JobSettings s = JobFile::read(m_path);
    EXPECT_EQ(s.source, "/data/reports");
    EXPECT_EQ(s.report, (std::vector<std::string>{"Sales.rep", "Stock.rep"}));
    EXPECT_EQ(s.format, "PDF");
    EXPECT_EQ(s.logon, "FreehandSQL");
    EXPECT_EQ(s.affixAfter, true);
    EXPECT_EQ(s.applyPrompts, true);
    EXPECT_EQ(s.passwordFile, "/etc/vantrel/pw");
    EXPECT_EQ(s.reportTimeout, 300.0);
    EXPECT_EQ(s.retries, 2);
    EXPECT_EQ(s.maxResultSize, std::uint64_t{2} << 40);
    EXPECT_EQ(s.minTempFree, std::uint64_t{1} << 20);
    ASSERT_EQ(s.prompt.size(), 2u);
    EXPECT_EQ(s.prompt[0], (std::pair<std::string, std::string>{"Enter region:", "North"}));
    EXPECT_FALSE(s.engine);
}

struct RefusedCase {
    const char* text;
    const char* message;
};

const char* const kTimeoutRange =
    "\"report-timeout\" must be a number of seconds from 0.001 to 604800";

const RefusedCase kRefused[] = {
    {"format = \"Word\"", "line 1, column 10: \"format\" must be one of Excel, PDF, RTF, TXT, "
                          "not \"Word\""},
    {"colour = \"red\"", "line 1, column 10: unknown key \"colour\""},
    {"retries = \"two\"", "\"retries\" must be a whole number"},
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
    {"source = \"/x\"\nsource = \"/y\"", "line 2"},
    {"format = ", "line 1, column 10"},
    {"max-result-size = \"1.5G\"",
     "line 1, column 19: \"max-result-size\" must be a size above 0 such as 512M or 16G (K, M, "
     "G, T: KiB to TiB), not \"1.5G\""},
    {"min-temp-free = \"0K\"", "\"min-temp-free\" must be a size above 0"},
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
    EXPECT_THAT(errorOf("password = \"s3cret\""), ::testing::Not(HasSubstr("s3cret")));
    for (const char* bound : {"report-timeout = 0.001", "report-timeout = 604800"})
        EXPECT_EQ(errorOf(bound), "no error") << bound;
}

TEST_F(JobFileTest, WritesWhatItReadsBack) {
    JobSettings settings;
    settings.source = "/data/reports";
    settings.report = std::vector<std::string>{"Sales.rep"};
    settings.format = "RTF";
    settings.affix = "DateTime";
    settings.affixAfter = false;
    settings.reportTimeout = 1.5;
    settings.retries = 1;
    settings.maxResultSize = std::uint64_t{512} << 20;
    settings.prompt = {{"Enter region:", "North \"East\""}};

    JobFile::write(m_path, settings);

    EXPECT_EQ(JobFile::read(m_path), settings);
    EXPECT_THROW(JobFile::write("/nonexistent-folder/job.toml", settings), JobFileError);
    EXPECT_THAT(errorOf(""), "no error");
}

TEST_F(JobFileTest, AMissingFileSaysSo) {
    EXPECT_THROW(JobFile::read(m_path + ".absent"), JobFileError);
}

} // namespace
} // namespace vantrel::jobfile
