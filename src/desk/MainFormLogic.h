#pragma once

#include "batch/JobSpec.h"
#include "desk/BackgroundRun.h"
#include "desk/DriveList.h"
#include "desk/FolderList.h"
#include "desk/MainServices.h"
#include "desk/MainView.h"
#include "desk/PostedLog.h"
#include "desk/RunOptions.h"
#include "log/ActivityLog.h"
#include "prompts/Prompts.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vantrel::desk {

// What the main window does, whatever draws it: the load steps, the enabling rules, the
// chains of the drive, folder and file lists, Start and Stop, the prompt reading, and
// opening and saving jobs. Jobs and prompt readings run on a worker over a job value taken
// from the controls when they start. Every handler runs on the window's thread.
class MainFormLogic : public log::ActivityLog {
public:
    MainFormLogic(MainView& view, MainServices services);
    ~MainFormLogic() override;
    MainFormLogic(const MainFormLogic&) = delete;
    MainFormLogic& operator=(const MainFormLogic&) = delete;

    // Fills the lists, selects the defaults, opens the start folder and reads the CMS names.
    void load();

    void Command1_Click();
    void Ops_Click();
    void GoToSrc_Click();
    void crNewFolder_Click();
    void RPOpen_Click();
    void OpenJob_Click();
    void SaveJob_Click();
    void RunOptions_Click();
    // Another drive was chosen in SrcDrive or TargetDrive.
    void driveChanged(Control drives);
    // A row of SrcFolder or TargetFolder was opened (double-click, Enter).
    void folderOpened(Control folders, std::size_t row);
    // The selection of OutPutFormat, LogonType or Prefix changed; once chosen, an entry
    // stays chosen, as in a classic single-selection list.
    void choiceChanged(Control list);
    // The prompt dialog has closed.
    void readPromptsClosed();
    // The window closes: a run stops after its current report, then the dialogs close.
    void close();

    // Appends one line to LogBox; only on the window's thread (workers post theirs).
    void AddToLog(std::string_view strLog) override;

    // True while a job or a prompt reading runs.
    bool busy() const { return m_busy; }
    prompts::Prompts& promptTable() { return m_prompts; }
    PromptReaderStore& promptReader() { return m_services.promptReader; }
    log::MessageSink& messages() { return m_services.messages; }
    const std::string& sourceFolder() const { return m_reportsFolder; }
    const std::string& targetFolder() const { return m_targetFolder.path(); }
    // Opens the folder in TargetFolder; false after showing why it cannot be opened.
    bool openTargetFolder(const std::string& path);

    // The job the controls state now, as Start takes it and "Save job as" writes it; never
    // the password.
    batch::JobSpec jobSpec();
    // Sets every control, the prompt table and the run options from the job; throws
    // jobfile::JobFileError, changing nothing, when the window cannot take the job.
    void applyJob(const batch::JobSpec& job, const std::string& path);

private:
    struct Choice {
        int index = -1; // the entry chosen last; -1 while none ever was
    };

    void enableAffix(bool on);
    void selectChoice(Control list, int index);
    int choiceIndex(Control list) const;
    void setPlace(bool after);
    bool openFolder(Control folders, const std::string& path);
    void openReports(const std::string& folder);
    std::vector<std::string> selectedReports();
    // Throws jobfile::JobFileError when the job names what the window cannot take.
    void checkJob(const batch::JobSpec& job, const std::string& path) const;

    void startJob();
    // Shows what keeps the job from running (a token that is unknown, burst values that
    // cannot be used, optionally after reading them from their file) in a message box;
    // false then.
    bool runnable(const batch::JobSpec& job, bool readBurstValues);
    // Busy: the activity shown while it runs; ready: the status to show (default "Ready").
    void setBusy(bool busy, const std::string& status = {});

    MainView& m_view;
    MainServices m_services;
    std::shared_ptr<reportapp::ReportApplication> m_BOApp; // the CMS discovery's, until a run

    DriveList m_srcDrive;
    DriveList m_targetDrive;
    FolderList m_srcFolder;
    FolderList m_targetFolder;
    std::string m_reportsFolder;           // the folder SrcFiles lists
    std::vector<std::string> m_reports;    // its entries, in list order
    std::vector<std::string> m_cmsEntries; // lsCMS's entries
    std::map<Control, Choice> m_choices;

    prompts::Prompts m_prompts;
    RunOptions m_runOptions;
    // What the job opened last holds that the window has no control for (the password's
    // source, the prompt reader's logon, the summary file, the result store's bounds, the engine
    // and profile), so saving it again keeps it.
    batch::JobSpec m_carried;
    PostedLog m_workerLog;
    BackgroundRun m_run;

    bool m_busy = false; // from the press of a command until its run has ended
    enum class PromptDialog { Closed, Reading, Shown };
    PromptDialog m_promptDialog = PromptDialog::Closed;
};

} // namespace vantrel::desk
