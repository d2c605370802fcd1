/*
 * Replays the rows of the shared job table on the desk window's logic over a fake view and checks
 * that each ends in the same job the command line gets from the row's arguments. DeskJobWindow
 * turns a row's steps into clicks, choices and typed text, while asTheWindowStatesIt brings the
 * parsed job into the form the window produces. The two jobs are then compared as values, as saved
 * text and as a file read back. One world with its report folder serves the whole table; each row
 * gets a desk of its own.
 */
#include "DeskWorld.h"

#include "cli/CommandLine.h"
#include "env/FolderPath.h"
#include "env/ReportFolder.h"
#include "jobfile/JobFile.h"
#include "support/JobTable.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::desktest;
using desk::Control;

namespace {

// Tries the controls by number from 0 through DateTokenHelp, so a control numbered above that one
// would not be found here. An unknown name throws, so a misspelt step in the table fails the test
// instead of being skipped.
Control controlNamed(const std::string& name) {
    for (int i = 0; i <= static_cast<int>(Control::DateTokenHelp); ++i)
        if (desk::controlName(static_cast<Control>(i)) == name)
            return static_cast<Control>(i);
    throw std::invalid_argument("no control " + name);
}

// A job table row's steps on the window over the fake view.
class DeskJobWindow : public support::JobWindow {
public:
    DeskJobWindow(Desk& desk, DeskWorld& world) : m_desk(desk), m_world(world) {}

    void openJob(const std::string& text) override {
        // The path has to be in the view before the click, since handling OpenJob is what asks for
        // it.
        m_desk.view.jobToOpen = DeskWorld::join(m_world.root.str(), "carried.toml");
        DeskWorld::writeText(m_desk.view.jobToOpen, text);
        m_desk.click(Control::OpenJob);
    }
    void openSource(const std::string& folder) override {
        open(Control::SrcDrive, Control::SrcFolder, folder);
    }
    void openTarget(const std::string& folder) override {
        open(Control::TargetDrive, Control::TargetFolder, folder);
    }
    void selectReports(const std::vector<std::string>& names) override {
        m_desk.selectReports(names);
    }
    void choose(const std::string& list, const std::string& entry) override {
        m_desk.choose(controlNamed(list), entry);
    }
    void type(const std::string& field, const std::string& text) override {
        m_desk.type(controlNamed(field), text);
    }
    void click(const std::string& control) override { m_desk.click(controlNamed(control)); }
    void setPrompt(const std::string& name, const std::string& value) override {
        m_desk.logic.promptTable().preset(name, value);
    }
    void runOptions(double timeoutSeconds, int retries) override {
        // The edits are handed over as a callback that has to be in place before the click that
        // runs it; it holds copies of the two numbers. It is cleared afterwards so that a later
        // RunOptions click does not enter them again.
        m_desk.view.runOptionsEdit = [=](FakeWindow& dialog) {
            dialog.setNumber(Control::ReportTimeout, timeoutSeconds);
            dialog.setNumber(Control::Retries, retries);
        };
        m_desk.click(Control::RunOptions);
        m_desk.view.runOptionsEdit = nullptr;
    }

private:
    // Goes to the folder as a user does: the drive that holds it when the list shows
    // another, then double-clicks up to the root and down through the subfolders.
    void open(Control drives, Control folders, const std::string& folder) {
        const std::string wanted = desk::FolderList::cleanPath(folder);
        // A reference, not a copy: each openFolder call changes the rows, and the loop below has
        // to see the new ones.
        const FakeControl& list = m_desk.view.at(folders);
        // rfind from position 0 can match only at the start, so this is a prefix test. The drive
        // is changed only if the wanted path does not begin with the path of the first row.
        if (wanted.rfind(list.rows.front().path, 0) != 0)
            for (const std::string& drive : m_desk.view.at(drives).entries)
                if (wanted.rfind(drive, 0) == 0)
                    m_desk.choose(drives, drive);
        // One folder is opened per pass. The limit of 64 makes a folder that cannot be reached end
        // at the assertion below instead of looping forever.
        for (int step = 0; step < 64 && list.rows.at(list.openRow).path != wanted; ++step) {
            const auto below =
                std::find_if(list.rows.begin(), list.rows.end(), [&](const auto& row) {
                    // Open rows are skipped, as opening them again would lead no further down.
                    // With no closed row to take, the first row is opened and the descent starts
                    // over from there.
                    return !row.open && wanted.rfind(row.path, 0) == 0;
                });
            m_desk.openFolder(folders,
                              below != list.rows.end() ? below->path : list.rows.front().path);
        }
        // A fatal assertion returns from this function only, so the row's later steps still run
        // after a failure here.
        ASSERT_EQ(list.rows.at(list.openRow).path, wanted);
    }

    // Held by reference, so the desk and the world have to outlive this object.
    Desk& m_desk;
    DeskWorld& m_world;
};

// The job as the window states it: its folders in full, and the reports it selects named,
// in the folder's order.
batch::JobSpec asTheWindowStatesIt(batch::JobSpec job) {
    job.source = desk::FolderList::cleanPath(env::absoluteFolder(job.source));
    job.target = desk::FolderList::cleanPath(env::absoluteFolder(job.target));
    // Walks the folder's listing rather than the job's list, which gives the folder's order: with
    // A, B and C listed and a job naming C and A, the result is A, C. A job without a list means
    // every report, so the whole listing is named.
    const std::vector<std::string> listed = env::listReportFiles(job.source);
    std::vector<std::string> named;
    for (const std::string& name : listed)
        if (!job.reports ||
            std::find(job.reports->begin(), job.reports->end(), name) != job.reports->end())
            named.push_back(name);
    job.reports = named;
    return job;
}

} // namespace

// The job table's jobs as the window's controls state them: the job value the command line
// takes from the row's options, as the window states it, and the same job file written back.
TEST(WindowJobForms, TheWindowStatesEachJobOfTheTable) {
    DeskWorld world;
    const std::string folder = world.addFolder(DeskWorld::join(world.driveB, "reports"));
    for (const std::string& name : support::jobTableReports())
        world.addReport(folder, name);

    for (const support::JobTableRow& row : support::jobTable(folder)) {
        SCOPED_TRACE(row.name);
        const cli::ParseOutcome parsed = cli::CommandLine().parse(row.arguments);
        ASSERT_EQ(parsed.kind, cli::ParseOutcome::Kind::Run) << parsed.text;
        const batch::JobSpec expected = asTheWindowStatesIt(parsed.job);

        world.engine = parsed.job.engine;
        world.engineProfile = parsed.job.profile;
        // The world is shared by the rows, so messages of an earlier row would otherwise count
        // against this one.
        world.messages.shown.clear();
        Desk desk(world, env::absoluteFolder({}));
        DeskJobWindow window(desk, world);
        row.window(window);
        // The streamed part is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(world.messages.shown.empty()) << world.messages.shown.front();
        EXPECT_EQ(desk.logic.jobSpec(), expected);

        desk.view.jobToSave = DeskWorld::join(world.root.str(), "window.toml");
        desk.click(Control::SaveJob);
        const std::string fromOptions = DeskWorld::join(world.root.str(), "options.toml");
        // Writes the expected job without the window, so that equal text shows the window's save
        // neither adds nor drops a key.
        jobfile::JobFile::write(fromOptions, expected);
        EXPECT_EQ(DeskWorld::readText(desk.view.jobToSave), DeskWorld::readText(fromOptions));
        EXPECT_EQ(jobfile::JobFile::read(desk.view.jobToSave), expected);
    }
}
