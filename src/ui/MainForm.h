#pragma once

#include "batch/JobSpec.h"
#include "batch/RunSettings.h"
#include "batch/RunSettingsValues.h"
#include "log/ActivityLog.h"
#include "prompts/Prompts.h"
#include "ui/BackgroundRun.h"
#include "ui/MainFormServices.h"
#include "ui/QueuedLog.h"
#include "ui/TwipsScale.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace vantrel::ui {

class DriveList;
class FileList;
class FolderList;
class NewFolder;
class ReadPrompts;

// The main window: every setting of a run, the activity log, and the commands that start a
// job and open the two dialogs. Jobs and prompt readings run on a worker thread over a
// snapshot of the settings taken when they start.
class MainForm : public QMainWindow, public batch::RunSettings, public log::ActivityLog {
    Q_OBJECT
public:
    explicit MainForm(MainFormServices services, QWidget* parent = nullptr);
    ~MainForm() override;

    // The window's fields, read on the window's thread.
    std::string userName() override;
    std::string password() override;
    std::string logonType() override;
    std::string cmsText() override;
    std::string sourceFolder() override;
    std::size_t entryCount() override;
    std::string entryName(std::size_t index) override;
    bool entrySelected(std::size_t index) override;
    std::string targetFolder() override;
    std::string outputFormat() override;
    bool applyPrompts() override;
    bool affixOn() override;
    std::string affixKind() override;
    bool affixAfter() override;

    // Appends one line to LogBox; only on the window's thread (workers use a QueuedLog).
    void AddToLog(std::string_view strLog) override;

    // Every field as it stands now.
    batch::RunSettingsValues snapshot();
    // The job the window states now: its controls, the prompt table's values and the
    // settings it has no control for. Never the password.
    batch::JobSpec jobSpec();
    // True while a job or a prompt reading runs.
    bool busy() const { return m_busy; }
    prompts::Prompts& promptTable() { return m_prompts; }
    FolderList& targetFolderList() { return *m_targetFolder; }

signals:
    // A job or a prompt reading has ended and the window is ready again.
    void runFinished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void createMenus();
    void arrangeFocusOrder();
    void load();
    void connectHandlers();

    void Command1_Click();
    void Ops_Click();
    void enableAffix(bool on);
    void GoToSrc_Click();
    void crNewFolder_Click();
    void RPOpen_Click();
    void LogBox_Change();
    void OpenJob_Click();
    void SaveJob_Click();
    void RunOptions_Click();

    // Throws JobFileError when the window cannot take every setting of the job.
    void checkJob(const batch::JobSpec& job, const std::string& path) const;
    // Sets every control, the prompt table and the kept settings from the job.
    void applyJob(const batch::JobSpec& job);

    void startJob();
    // Busy: the activity shown while it runs; ready: the status to show (default "Ready").
    void setBusy(bool busy, const QString& status = {});
    void showProgress(int done, int total);

    MainFormServices m_services;
    TwipsScale m_scale;
    std::shared_ptr<reportapp::ReportApplication> m_BOApp; // the CMS discovery's, until a run

    prompts::Prompts m_prompts;
    // What the window has no control for: the run options, for every job of the window,
    // and the password source, reader, engine, profile and summary file of the job opened
    // last, so saving it again keeps them.
    batch::JobSpec m_kept;
    QueuedLog m_workerLog;
    BackgroundRun m_run;

    QWidget* m_client = nullptr;
    DriveList* m_srcDrive = nullptr;
    FolderList* m_srcFolder = nullptr;
    FileList* m_srcFiles = nullptr;
    QPushButton* m_rpOpen = nullptr;
    QCheckBox* m_applyPrompts = nullptr;
    DriveList* m_targetDrive = nullptr;
    FolderList* m_targetFolder = nullptr;
    QPushButton* m_goToSrc = nullptr;
    QPushButton* m_crNewFolder = nullptr;
    QCheckBox* m_ops = nullptr;
    QListWidget* m_prefix = nullptr;
    QRadioButton* m_btBefore = nullptr;
    QRadioButton* m_btAfter = nullptr;
    QButtonGroup* m_beforeAfter = nullptr;
    QListWidget* m_outPutFormat = nullptr;
    QPlainTextEdit* m_logBox = nullptr;
    QLineEdit* m_userName = nullptr;
    QListWidget* m_logonType = nullptr;
    QLineEdit* m_passWord = nullptr;
    QComboBox* m_lsCMS = nullptr;
    QPushButton* m_command1 = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_status = nullptr;
    QAction* m_openJob = nullptr;
    QAction* m_saveJob = nullptr;
    QAction* m_runOptions = nullptr;

    bool m_scrollPending = false;
    bool m_busy = false; // from the press of a command until its run has ended
    QPointer<NewFolder> m_newFolder;
    QPointer<ReadPrompts> m_readPrompts;
};

} // namespace vantrel::ui
