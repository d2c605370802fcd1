#include "cli/CommandLine.h"
#include "jobfile/JobFile.h"
#include "support/JobTable.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vantrel {
namespace {

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class JobFormsTest : public ::testing::Test {
protected:
    JobFormsTest() { m_folder = support::makeUniqueFolder("vantrel-forms"); }
    ~JobFormsTest() override { std::filesystem::remove_all(m_folder); }

    // The job file written from the job, as text.
    std::string written(const batch::JobSpec& job, const char* name) {
        const std::filesystem::path path = m_folder / name;
        jobfile::JobFile::write(path.string(), job);
        return readText(path);
    }

    std::filesystem::path m_folder;
};

// The same job as a job file, as options, and as a job file with nothing over it: one job
// value, and one job file written back that reads as that value again.
TEST_F(JobFormsTest, EveryFormOfAJobGivesTheSameJobAndTheSameFile) {
    for (const support::JobTableRow& row : support::jobTable((m_folder / "reports").string())) {
        SCOPED_TRACE(row.name);
        batch::JobSpec expected;
        row.expect(expected);

        const batch::JobSpec fromFile = jobfile::JobFile::fromText("job.toml", row.jobFile);
        const cli::ParseOutcome fromOptions = cli::CommandLine().parse(row.arguments);
        ASSERT_EQ(fromOptions.kind, cli::ParseOutcome::Kind::Run) << fromOptions.text;
        const std::filesystem::path jobPath = m_folder / "given.toml";
        std::ofstream(jobPath, std::ios::binary) << row.jobFile;
        const cli::ParseOutcome throughJob = cli::CommandLine().parse({"--job", jobPath.string()});
        ASSERT_EQ(throughJob.kind, cli::ParseOutcome::Kind::Run) << throughJob.text;

        EXPECT_EQ(fromFile, expected);
        EXPECT_EQ(fromOptions.job, expected);
        EXPECT_EQ(throughJob.job, expected);

        const std::string file = written(fromFile, "from-file.toml");
        EXPECT_EQ(written(fromOptions.job, "from-options.toml"), file);
        EXPECT_EQ(jobfile::JobFile::fromText("again.toml", file), expected) << file;
    }
}

} // namespace
} // namespace vantrel
