/*
 * Drives the window's SaveJob and OpenJob through a Desk and compares what the window holds before
 * and after. settingsOf flattens the controls, the prompt table and the run options dialog into
 * text lines, so two windows, or one window at two moments, compare as plain vectors.
 * setEverything moves a window off its defaults first, so a setting that is not saved, or not
 * reset on opening, shows up as a difference. The last test opens jobs that carry a shard and
 * starts them, checking the path where nothing is left to run.
 */
#include "DeskWorld.h"

#include "batch/JobWords.h"
#include "batch/Shards.h"
#include "env/Utf8Path.h"
#include "jobfile/JobFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

using namespace vantrel;
using namespace vantrel::desktest;
using desk::Control;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Every setting a job file carries, as the window shows it, one line each.
std::vector<std::string> settingsOf(Desk& desk) {
    // The password field has no line here, so a window where one was typed can still equal one
    // opened from a file, which carries none.
    FakeView& view = desk.view;
    std::vector<std::string> lines{
        "source " + desk.logic.sourceFolder(),
        "drive " + view.selectedText(Control::SrcDrive),
        "target " + desk.logic.targetFolder(),
        "target drive " + view.selectedText(Control::TargetDrive),
        "format " + view.selectedText(Control::OutPutFormat),
        "logon " + view.selectedText(Control::LogonType),
        "user " + view.text(Control::UserName),
        "cms " + view.text(Control::lsCMS),
        "affix " + std::to_string(view.checked(Control::Ops)) + " " +
            view.selectedText(Control::Prefix) + " after " +
            std::to_string(view.checked(Control::btAfter)) + " before " +
            std::to_string(view.checked(Control::btBefore)),
        "affix enabled " + std::to_string(view.at(Control::Prefix).enabled),
        "apply prompts " + std::to_string(view.checked(Control::ApplyPrompts))};
    const FakeControl& files = view.at(Control::SrcFiles);
    for (std::size_t i = 0; i < files.entries.size(); ++i)
        lines.push_back("entry " + files.entries[i] + " " + std::to_string(files.flags.at(i)));
    for (std::size_t i = 0; i < desk.logic.promptTable().usedCount(); ++i) {
        const prompts::PromptEntry entry = desk.logic.promptTable().entry(i);
        lines.push_back("prompt " + entry.Name + "=" + entry.Value);
    }
    // Stays empty if the dialog never appears; the list then ends in "no run options", which no
    // expected options line matches.
    std::optional<std::string> options;
    // The edit only reads the dialog's fields, so taking the settings changes none of them.
    view.runOptionsEdit = [&options](FakeWindow& dialog) {
        options = "timeout " + std::to_string(dialog.number(Control::ReportTimeout)) + " retries " +
                  std::to_string(dialog.number(Control::Retries)) + " template " +
                  dialog.text(Control::NameTemplate) + " burst " +
                  dialog.text(Control::BurstPrompt) + "=" + dialog.text(Control::BurstValues) +
                  " workers " + std::to_string(dialog.number(Control::Workers));
    };
    desk.click(Control::RunOptions);
    // The edit refers to the local options, which is gone after the return; a later click on
    // RunOptions must not find it.
    view.runOptionsEdit = nullptr;
    lines.push_back(options.value_or("no run options"));
    return lines;
}

// A window whose every control differs from its defaults.
void setEverything(Desk& desk, const std::string& drive, const std::string& target) {
    desk.logic.promptTable().preset("Enter region:", "North");
    desk.logic.promptTable().preset("Year", "2008");
    desk.choose(Control::SrcDrive, drive);
    // Choosing a source drive lists its reports afresh with none selected, so the selection has to
    // follow it.
    desk.selectReports({"a.rep", "c.rep"});
    desk.choose(Control::TargetDrive, drive);
    // The target is a subfolder of the drive, so its row is there only once the drive is open.
    desk.openFolder(Control::TargetFolder, target);
    desk.choose(Control::OutPutFormat, "PDF");
    desk.choose(Control::LogonType, "FreehandSQL");
    desk.type(Control::UserName, "ann");
    desk.type(Control::PassWord, "s3cret-word");
    desk.type(Control::lsCMS, "Typed CMS");
    // Ops comes before the affix choices: switching it on sets Date and Before, which would
    // overwrite DateTime and After.
    desk.click(Control::Ops);
    desk.choose(Control::Prefix, "DateTime");
    desk.click(Control::btAfter);
    desk.click(Control::ApplyPrompts);
    desk.view.runOptionsEdit = [](FakeWindow& dialog) {
        dialog.setNumber(Control::ReportTimeout, 90);
        dialog.setNumber(Control::Retries, 3);
        dialog.setText(Control::NameTemplate, "{file} {prompt:Year}");
        dialog.setText(Control::BurstPrompt, "Enter region:");
        dialog.setText(Control::BurstValues, "North,South");
        dialog.setNumber(Control::Workers, 3);
    };
    desk.click(Control::RunOptions);
    desk.view.runOptionsEdit = nullptr;
}

} // namespace

TEST(MainFormJobs, ASavedJobOpensIntoAFreshWindowWithEverySetting) {
    DeskWorld world;
    // Engine and profile come from the world, not from a control, so only jobSpec and the file can
    // show them.
    world.engine = reportapp::Engine::Local;
    world.engineProfile = DeskWorld::join(world.root.str(), "profile");
    for (const char* name : {"a.rep", "b.rep", "c.rep"})
        world.addReport(world.driveB, name);
    const std::string target = world.addFolder(DeskWorld::join(world.driveB, "out"));
    Desk first(world);
    setEverything(first, world.driveB, target);

    first.view.jobToSave = DeskWorld::join(world.root.str(), "nightly.toml");
    first.click(Control::SaveJob);
    const std::string saved = DeskWorld::readText(first.view.jobToSave);
    EXPECT_THAT(saved, ::testing::Not(HasSubstr("s3cret")));
    EXPECT_THAT(saved, ::testing::Not(HasSubstr("password")));
    // The saved job is the one the window would start, engine and profile included.
    const batch::JobSpec job = jobfile::JobFile::read(first.view.jobToSave);
    EXPECT_EQ(job, first.logic.jobSpec());
    EXPECT_EQ(job.engine, reportapp::Engine::Local);
    EXPECT_EQ(job.profile, world.engineProfile);
    EXPECT_EQ(job.reportTimeout, std::chrono::seconds(90));
    EXPECT_EQ(job.burst, (batch::Burst{"Enter region:", {"North", "South"}, ""}));
    EXPECT_THAT(settingsOf(first).back(), HasSubstr("template {file} {prompt:Year} burst "
                                                    "Enter region:=North,South"));

    // The second window starts from the defaults, so what it shares with the first beyond those
    // must have come from the file.
    Desk second(world);
    second.view.jobToOpen = first.view.jobToSave;
    second.click(Control::OpenJob);
    EXPECT_EQ(settingsOf(second), settingsOf(first));
    EXPECT_THAT(settingsOf(second), ::testing::Contains("entry c.rep 1"));
    EXPECT_EQ(second.view.text(Control::PassWord), "");
    EXPECT_THAT(second.view.log, IsEmpty());
    EXPECT_THAT(world.messages.shown, IsEmpty());
}

// What a job file leaves out takes the job's default, as on the command line, and a job
// that names no report runs every one; what the window has no control for is kept.
TEST(MainFormJobs, OpeningAJobSetsEveryControlAndDefaultsWhatItLacks) {
    DeskWorld world;
    for (const char* name : {"a.rep", "b.rep", "c.rep"})
        world.addReport(world.driveB, name);
    const std::string target = world.addFolder(DeskWorld::join(world.driveB, "out"));
    Desk desk(world);
    setEverything(desk, world.driveB, target);

    const std::string partial = DeskWorld::join(world.root.str(), "partial.toml");
    // Single quotes make a TOML literal string, in which the backslashes of a Windows path are not
    // escapes.
    DeskWorld::writeText(partial, "source = '" + world.driveB +
                                      "'\nformat = \"txt\"\nretries = 1\n" +
                                      "engine = \"local\"\npassword-file = \"/etc/vantrel/pw\"\n" +
                                      "shard = \"2/3\"\n");
    desk.view.jobToOpen = partial;
    desk.click(Control::OpenJob);
    ASSERT_THAT(world.messages.shown, IsEmpty());

    // A job without a target goes to the process's current folder; cleanPath gives it the spelling
    // the folder list uses.
    const std::string current =
        desk::FolderList::cleanPath(env::utf8Text(std::filesystem::current_path()));
    const std::vector<std::string> lines = settingsOf(desk);
    // Eleven lines for the controls, three for the reports and one for the run options make 15;
    // prompt lines, if any, would come before the last.
    ASSERT_GE(lines.size(), 15u);
    const std::vector<std::string> expected{"source " + world.driveB,
                                            "drive " + world.driveB,
                                            "target " + current,
                                            lines.at(3), // the drive of the current folder
                                            "format TXT",
                                            "logon Universe",
                                            "user ",
                                            "cms ",
                                            "affix 0  after 0 before 1",
                                            "affix enabled 0",
                                            "apply prompts 0",
                                            "entry a.rep 1",
                                            "entry b.rep 1",
                                            "entry c.rep 1"};
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 14), expected);
    // std::to_string writes a double with six decimals, hence 1.000000. Only retries comes from
    // the file; the other values are defaults that replace what setEverything had entered.
    EXPECT_EQ(lines.back(), "timeout 0.000000 retries 1.000000 template  burst = workers 1.000000");

    const batch::JobSpec job = desk.logic.jobSpec();
    // No control shows these four values, so settingsOf cannot see them; they must survive in the
    // job the window would start.
    EXPECT_EQ(job.engine, reportapp::Engine::Local);
    EXPECT_EQ(job.passwordSource, batch::PasswordSource::File);
    EXPECT_EQ(job.passwordFile, "/etc/vantrel/pw");
    EXPECT_EQ(job.shard, (batch::Shard{2, 3}));

    // report = [] selects none.
    DeskWorld::writeText(partial, "source = '" + world.driveB + "'\nreport = []\n");
    desk.click(Control::OpenJob);
    EXPECT_THAT(desk.view.selectedEntries(Control::SrcFiles), IsEmpty());
}

TEST(MainFormJobs, AJobTheWindowCannotTakeShowsWhyAndChangesNothing) {
    const struct {
        const char* content; // null: no file at all
        const char* message;
    } cases[] = {
        {"user = \"ann\"\npassword = \"x\"\n",
         "line 3, column 12: key \"password\" would store a password"},
        {"user = \"ann\"\nformat = \n", "line 3"},
        {"user = \"ann\"\nformat = \"docx\"\n", "\"format\" must be one of"},
        {"user = \"ann\"\nreport = [\"a.rep\", \"gone.rep\"]\n",
         "\"gone.rep\" is no report of the source folder"},
        {"user = \"ann\"\ntarget = \"/no/such/folder\"\n",
         "the target folder \"/no/such/folder\" does not exist"},
        {nullptr, "does not exist or cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        DeskWorld world;
        world.addReport(world.driveA, "a.rep");
        Desk desk(world);
        desk.type(Control::UserName, "bob");
        const std::vector<std::string> before = settingsOf(desk);
        desk.view.jobToOpen = DeskWorld::join(world.root.str(), "job.toml");
        if (c.content)
            DeskWorld::writeText(desk.view.jobToOpen,
                                 "source = '" + world.driveA + "'\n" + c.content);

        desk.click(Control::OpenJob);
        ASSERT_EQ(world.messages.shown.size(), 1u);
        EXPECT_THAT(world.messages.shown[0], HasSubstr(c.message));
        EXPECT_THAT(world.messages.shown[0], HasSubstr(desk.view.jobToOpen));
        EXPECT_EQ(settingsOf(desk), before);
    }
}

// A shard whose slice of the folder is empty says so, as the command line does, with no
// logon; a slice that holds reports runs just those.
TEST(MainFormJobs, AnEmptyShardSaysSoInsteadOfRunning) {
    DeskWorld world;
    const std::vector<std::string> names{"a.rep", "b.rep", "c.rep"};
    for (const std::string& name : names)
        world.addReport(world.driveB, name, {name.substr(0, 1), {}});
    // With more slices than reports, one of the first four holds none.
    int empty = 0, full = 0;
    // shardOf places a report by its name, so the slices are searched, not written down: each of
    // the four is filed under full or empty, and the last of each kind stays.
    for (int slice = 1; slice <= 4; ++slice) {
        const bool holds = std::any_of(names.begin(), names.end(), [slice](const std::string& n) {
            return batch::shardOf(n, 4) == slice;
        });
        (holds ? full : empty) = slice;
    }
    ASSERT_NE(empty, 0);
    Desk desk(world);
    const std::string job = DeskWorld::join(world.root.str(), "shard.toml");
    desk.view.jobToOpen = job;
    // Opening the job replaces the shard set by the previous one. The log is cleared between
    // opening and starting, so it holds the lines of this start alone.
    const auto runShard = [&](int slice) {
        DeskWorld::writeText(job, "source = '" + world.driveB + "'\ntarget = '" + world.driveA +
                                      "'\nlogon = \"FreehandSQL\"\nshard = \"" +
                                      std::to_string(slice) + "/4\"\n");
        desk.click(Control::OpenJob);
        desk.view.log.clear();
        desk.click(Control::Command1);
    };

    // Counted after the window is built, so equality further down means that neither opening nor
    // starting the job called the report application.
    const std::size_t calls = world.scripted.operations().size(); // the window's CMS discovery
    runShard(empty);
    const std::string line =
        "Shard " + std::to_string(empty) + "/4 holds none of the 3 selected reports";
    // The start ends within the click: there is no worker to wait for, hence no finishRun here,
    // and the controls are free again.
    EXPECT_EQ(desk.view.text(Control::Status), line);
    EXPECT_THAT(desk.view.log, ::testing::ElementsAre(line));
    EXPECT_EQ(world.scripted.operations().size(), calls);
    EXPECT_TRUE(desk.view.at(Control::SrcFiles).enabled);
    EXPECT_THAT(world.messages.shown, IsEmpty());

    // How many of the three reports fall into this slice depends on their names, so only the start
    // of the summary is compared.
    runShard(full);
    ASSERT_TRUE(desk.finishRun());
    EXPECT_THAT(desk.view.text(Control::Status), ::testing::StartsWith("Exported "));
    EXPECT_THAT(desk.view.log, ::testing::Contains(::testing::StartsWith("Processing: ")));
}
