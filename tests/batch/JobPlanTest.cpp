/*
 * Checks how a job's description is turned into a plan and when it is refused. A temporary folder
 * with a few small files stands for the source: planJob picks and orders the reports and completes
 * the paths, and checkJob throws JobSpecError for a job that cannot run. Tests change the
 * fixture's job, or a copy of it, and look at the plan or at the message.
 */
#include "batch/JobPlan.h"
#include "support/UniqueFolder.h"

#include "env/FolderPath.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vantrel::batch {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class JobPlanTest : public ::testing::Test {
protected:
    // Three reports with mixed letter case in name and extension, and one text file that must
    // never be planned.
    JobPlanTest() {
        m_folder = support::makeUniqueFolder("vantrel-plan");
        for (const char* name : {"b.rep", "A.rep", "c.REP", "notes.txt"})
            std::ofstream(m_folder / name) << "x";
        m_job.source = m_folder.string();
    }
    // GoogleTest builds a new fixture for each test, so files that a test adds go away with its
    // folder and do not reach the next one.
    ~JobPlanTest() override { fs::remove_all(m_folder); }

    fs::path m_folder;
    JobSpec m_job;
};

// No named reports: the folder's reports in its order. Named ones: in that order too, each
// once, so the job runs the same whichever order they were given in.
TEST_F(JobPlanTest, ReportsRunInTheFoldersOrderEachOnce) {
    EXPECT_THAT(planJob(m_job).reports, ElementsAre("A.rep", "b.rep", "c.REP"));
    m_job.reports = std::vector<std::string>{"c.REP", "A.rep", "c.REP"};
    EXPECT_THAT(planJob(m_job).reports, ElementsAre("A.rep", "c.REP"));
    // A list that is present but empty selects nothing, unlike a list that is not set, which
    // selects the whole folder.
    m_job.reports = std::vector<std::string>{};
    EXPECT_TRUE(planJob(m_job).reports.empty());
    // A name in another letter case takes the entry's spelling; one the folder lacks stays.
    m_job.reports = std::vector<std::string>{"C.rep", "a.REP", "gone.rep"};
    EXPECT_THAT(planJob(m_job).reports, ElementsAre("A.rep", "c.REP", "gone.rep"));
}

// Two entries differing only in letter case: the exact spelling picks one, any other is
// refused naming both.
TEST_F(JobPlanTest, NamesMatchingTwoEntriesOnlyInLetterCaseAreRefused) {
    std::ofstream(m_folder / "Top.rep") << "x";
    std::ofstream(m_folder / "TOP.rep") << "x";
    // Where the file system ignores letter case, both streams above wrote the same file and there
    // is no pair to choose between. The existence test comes first because equivalent reports an
    // error for a missing path.
    if (!fs::exists(m_folder / "Top.rep") ||
        fs::equivalent(m_folder / "Top.rep", m_folder / "TOP.rep"))
        GTEST_SKIP() << "the file system ignores letter case";
    m_job.reports = std::vector<std::string>{"TOP.rep"};
    EXPECT_NO_THROW(checkJob(m_job));
    EXPECT_THAT(planJob(m_job).reports, ElementsAre("TOP.rep"));
    m_job.reports = std::vector<std::string>{"top.rep"};
    try {
        checkJob(m_job);
        ADD_FAILURE() << "accepted";
    } catch (const JobSpecError& error) {
        EXPECT_THAT(error.what(),
                    HasSubstr("\"top.rep\" is spelled like no report of the source folder"));
        EXPECT_THAT(error.what(),
                    HasSubstr("\"TOP.rep\" and \"Top.rep\" differ from it only in letter case"));
    }
}

TEST_F(JobPlanTest, TheTargetBecomesAFullPathAndNoFolderMeansTheCurrentOne) {
    m_job.target = "out";
    const JobPlan plan = planJob(m_job);
    EXPECT_EQ(plan.spec.target, env::absoluteFolder("out"));
    EXPECT_TRUE(fs::path(plan.spec.target).is_absolute()) << plan.spec.target;
    // A default job has no source folder and gets the current one.
    EXPECT_EQ(planJob(JobSpec{}).spec.source, env::folderOrCurrent(""));
}

TEST_F(JobPlanTest, AJobThatCannotRunIsRefusedSayingWhy) {
    struct Case {
        const char* what;
        std::function<void(JobSpec&)> change;
        // Compared as a part of the error text, so the rest of the wording may change.
        std::string message; // empty: the job is fine
    };
    const std::string missing = (m_folder / "gone").string();
    const Case cases[] = {
        {"every report", [](JobSpec&) {}, ""},
        {"named reports",
         [](JobSpec& j) {
             j.reports = std::vector<std::string>{"b.rep", "c.REP"};
         },
         ""},
        {"no source folder", [&](JobSpec& j) { j.source = missing; },
         "The source folder \"" + missing + "\" does not exist"},
        {"a name in another letter case",
         [](JobSpec& j) { j.reports = std::vector<std::string>{"B.REP"}; }, ""},
        {"a report the folder lacks",
         [](JobSpec& j) {
             j.reports = std::vector<std::string>{"b.rep", "notes.txt"};
         },
         "\"notes.txt\" is no report of the source folder"},
        {"more prompts than the table holds",
         [](JobSpec& j) {
             // The loop runs up to and including kSize, which makes one preset more than the table
             // holds, each under its own name.
             for (std::size_t i = 0; i <= prompts::Prompts::kSize; ++i)
                 j.presets.push_back({"P" + std::to_string(i), "v"});
         },
         "Too many prompts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case changes a copy, so one case's source, reports or presets do not leak into the
        // next.
        JobSpec job = m_job;
        c.change(job);
        if (c.message.empty()) {
            EXPECT_NO_THROW(checkJob(job));
            continue;
        }
        try {
            checkJob(job);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const JobSpecError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message));
        }
    }
}

} // namespace
} // namespace vantrel::batch
