#include "DeskWorld.h"

#include "cli/CommandLine.h"
#include "jobfile/JobFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

using namespace vantrel;
using namespace vantrel::desktest;
using desk::Control;

namespace {

// One job stated three ways: as a job file, as vantrel-batch's options, and as what a user
// does to the window. Folders are written {A} (the source) and {B} (the target), in TOML
// literal strings so that Windows paths stay as they are.
struct Way {
    const char* name;
    std::string file;
    std::vector<std::string> options;
    std::function<void(Desk&, DeskWorld&)> window;
};

std::string filled(std::string text, const DeskWorld& world, const std::string& target) {
    for (const auto& [mark, value] :
         {std::pair<std::string, std::string>{"{A}", world.driveA}, {"{B}", target}})
        for (std::size_t at; (at = text.find(mark)) != std::string::npos;)
            text.replace(at, mark.size(), value);
    return text;
}

std::string readFile(const std::string& path) {
    std::ifstream in(cli::TempFolder::fromUtf8(path), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<Way> ways() {
    return {
        {"the defaults",
         "source = '{A}'\nreport = [\"a.rep\"]\ntarget = '{B}'\n",
         {"--source", "{A}", "--report", "a.rep", "--target", "{B}"},
         [](Desk& desk, DeskWorld&) { desk.selectReports({"a.rep"}); }},
        {"every control set",
         "source = '{A}'\nreport = [\"a.rep\", \"c.rep\"]\ntarget = '{B}'\n"
         "format = \"pdf\"\nlogon = \"freehandsql\"\nuser = \"ann\"\ncms = \"Prod\"\n"
         "affix = \"DateTime\"\naffix-after = true\napply-prompts = true\n"
         "report-timeout = 90\nretries = 3\n[prompt]\nYear = \"2008\"\n",
         {"--source",
          "{A}",
          "--report",
          "a.rep",
          "--report",
          "c.rep",
          "--target",
          "{B}",
          "--format",
          "PDF",
          "--logon",
          "FreehandSQL",
          "--user",
          "ann",
          "--cms",
          "Prod",
          "--affix",
          "datetime",
          "--affix-after",
          "--apply-prompts",
          "--prompt",
          "Year=2008",
          "--report-timeout",
          "90",
          "--retries",
          "3"},
         [](Desk& desk, DeskWorld&) {
             desk.selectReports({"a.rep", "c.rep"});
             desk.choose(Control::OutPutFormat, "PDF");
             desk.choose(Control::LogonType, "FreehandSQL");
             desk.type(Control::UserName, "ann");
             desk.type(Control::lsCMS, "Prod");
             desk.click(Control::Ops);
             desk.choose(Control::Prefix, "DateTime");
             desk.click(Control::btAfter);
             desk.click(Control::ApplyPrompts);
             desk.logic.promptTable().preset("Year", "2008");
             desk.view.runOptionsEdit = [](FakeWindow& dialog) {
                 dialog.setNumber(Control::ReportTimeout, 90);
                 dialog.setNumber(Control::Retries, 3);
             };
             desk.click(Control::RunOptions);
         }},
        {"the window's engine and profile",
         "source = '{A}'\nreport = [\"b.rep\"]\ntarget = '{B}'\nengine = \"local\"\n"
         "profile = '{A}'\n",
         {"--source", "{A}", "--report", "b.rep", "--target", "{B}", "--engine", "local",
          "--profile", "{A}"},
         [](Desk& desk, DeskWorld&) { desk.selectReports({"b.rep"}); }},
    };
}

} // namespace

TEST(JobThreeWays, TheFileTheOptionsAndTheWindowStateTheSameJob) {
    for (const Way& way : ways()) {
        SCOPED_TRACE(way.name);
        DeskWorld world;
        for (const char* name : {"a.rep", "b.rep", "c.rep"})
            world.addReport(world.driveA, name);
        const std::string target = world.addFolder(DeskWorld::join(world.driveB, "out"));
        if (way.options.back() == "{A}") {
            world.engine = reportapp::Engine::Local;
            world.engineProfile = world.driveA;
        }

        const std::string file = DeskWorld::join(world.root.str(), "job.toml");
        std::ofstream(cli::TempFolder::fromUtf8(file), std::ios::binary)
            << filled(way.file, world, target);
        const batch::JobSpec fromFile = jobfile::JobFile::read(file);

        std::vector<std::string> args;
        for (const std::string& option : way.options)
            args.push_back(filled(option, world, target));
        cli::CommandLine commandLine;
        const cli::ParseOutcome parsed = commandLine.parse(args);
        ASSERT_EQ(parsed.kind, cli::ParseOutcome::Kind::Run) << parsed.text;
        EXPECT_EQ(parsed.job, fromFile);

        Desk desk(world);
        desk.choose(Control::TargetDrive, world.driveB);
        desk.openFolder(Control::TargetFolder, target);
        way.window(desk, world);
        EXPECT_EQ(desk.logic.jobSpec(), fromFile);

        // Each writes the same job file back.
        desk.view.jobToSave = DeskWorld::join(world.root.str(), "window.toml");
        desk.click(Control::SaveJob);
        const std::string fromCli = DeskWorld::join(world.root.str(), "cli.toml");
        jobfile::JobFile::write(fromCli, parsed.job);
        const std::string fromJob = DeskWorld::join(world.root.str(), "again.toml");
        jobfile::JobFile::write(fromJob, fromFile);
        EXPECT_EQ(readFile(desk.view.jobToSave), readFile(fromJob));
        EXPECT_EQ(readFile(fromCli), readFile(fromJob));
        EXPECT_EQ(jobfile::JobFile::read(desk.view.jobToSave), fromFile);
    }
}
