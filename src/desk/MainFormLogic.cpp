/*
 * Turns the main window's events into changes of the view and into background runs. What the user
 * chose is kept here beside the view: indices, folder lists, run options and the fields of an
 * opened job that have no control. jobSpec gathers all this into one job, and applyJob spreads a
 * job back over it, so the two must stay in step. Starting a job and reading prompts share one
 * BackgroundRun: setBusy(true) comes first, then start, and the finishing callback calls
 * setBusy(false) on the window's thread.
 */
#include "desk/MainFormLogic.h"

#include "batch/Bursting.h"
#include "batch/JobPlan.h"
#include "batch/JobWords.h"
#include "batch/PromptReading.h"
#include "batch/RunJob.h"
#include "desk/RunProgress.h"
#include "desk/RunStatus.h"
#include "env/Cms.h"
#include "env/FolderPath.h"
#include "env/ReportFolder.h"
#include "env/Utf8Path.h"
#include "jobfile/JobFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

namespace vantrel::desk {
namespace {

using enum Control;

const std::string kStartCaption = "Start creating reports";
const std::string kStopCaption = "Stop after this report";
const std::string kStoppingCaption = "Stopping after this report";
const std::string kReady = "Ready";

// The entries of a choice's list: its table's words, in the table's order.
template <typename Choice> std::vector<std::string> wordsFor() {
    std::vector<std::string> words;
    for (const auto& word : batch::wordsOf<Choice>())
        words.emplace_back(word.text);
    return words;
}

// The way back from choiceAt: the position of the value in the same table that wordsFor lists, so
// it is also the index in the view's list. A value without a word gives -1.
template <typename Choice> int indexOf(Choice value) {
    const auto words = batch::wordsOf<Choice>();
    for (std::size_t i = 0; i < words.size(); ++i)
        if (words[i].value == value)
            return static_cast<int>(i);
    return -1;
}

// An index of -1 or one past the table gives nothing, which lets jobSpec name its fallback with
// value_or.
template <typename Choice> std::optional<Choice> choiceAt(int index) {
    const auto words = batch::wordsOf<Choice>();
    if (index < 0 || static_cast<std::size_t>(index) >= words.size())
        return std::nullopt;
    return words[static_cast<std::size_t>(index)].value;
}

// Compares the whole text exactly; -1 when no entry matches.
int indexIn(const std::vector<std::string>& entries, const std::string& text) {
    const auto found = std::find(entries.begin(), entries.end(), text);
    return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
}

bool isFolder(const std::string& path) {
    // Taking the error here keeps is_directory from throwing; a path that cannot be examined
    // counts as no folder.
    std::error_code error;
    return std::filesystem::is_directory(env::utf8Path(path), error);
}

// The folder a job names, made absolute; the current folder when it names none.
std::string folderOfJob(const std::string& folder) {
    return FolderList::cleanPath(env::absoluteFolder(folder));
}

} // namespace

// The drive lists read m_services, not the parameter that was moved from, so m_services has to be
// declared before them. m_run keeps a reference to the view, which must therefore outlive this
// object.
MainFormLogic::MainFormLogic(MainView& view, MainServices services)
    : m_view(view), m_services(std::move(services)),
      m_srcDrive(m_services.drives, FolderList::cleanPath(m_services.startFolder)),
      m_targetDrive(m_services.drives, FolderList::cleanPath(m_services.startFolder)),
      m_workerLog(view, *this),
      m_run([&view](std::function<void()> work) { view.post(std::move(work)); }) {}

MainFormLogic::~MainFormLogic() {
    // The work uses this object, so its thread has to end while all members still exist; m_run's
    // own destructor would come too late for members declared after it.
    m_run.stopAndWait();
}

void MainFormLogic::load() {
    m_view.fillList(LogonType, wordsFor<batch::LogonType>());
    m_view.fillList(Prefix, wordsFor<batch::AffixKind>());
    m_view.setChecked(Ops, false);
    enableAffix(false);
    selectChoice(LogonType, indexOf(batch::LogonType::Universe));
    m_view.fillList(OutPutFormat, wordsFor<batch::OutputFormat>());
    selectChoice(OutPutFormat, indexOf(batch::OutputFormat::Excel));

    // The lists start on the start folder; opening the source folder fills the file list.
    for (auto [drives, list] : {std::pair{SrcDrive, &m_srcDrive}, {TargetDrive, &m_targetDrive}}) {
        m_view.fillList(drives, list->drives());
        m_view.selectIndex(drives, list->shown());
    }
    openFolder(SrcFolder, m_services.startFolder);
    openFolder(TargetFolder, m_services.startFolder);

    // What ReadCMS puts into m_BOApp stays there until setBusy releases it for the first run or
    // prompt reading.
    m_cmsEntries =
        env::ReadCMS(m_services.factory, m_BOApp, m_services.connections, m_services.messages);
    m_view.fillList(lsCMS, m_cmsEntries);
    m_view.selectIndex(lsCMS, -1);
    // jobSpec takes the CMS from this control's text, not from its index, so the text is emptied
    // as well.
    m_view.setText(lsCMS, {});
}

void MainFormLogic::AddToLog(std::string_view strLog) {
    m_view.appendLog(strLog);
}

void MainFormLogic::enableAffix(bool on) {
    for (Control affix : {Prefix, btBefore, btAfter})
        m_view.setEnabled(affix, on);
}

// Records the index as well as showing it, because jobSpec reads m_choices and does not ask the
// view again.
void MainFormLogic::selectChoice(Control list, int index) {
    m_view.selectIndex(list, index);
    m_choices[list].index = index;
}

// Gives -1 both for a list that was never set and for one whose choice applyJob took away.
int MainFormLogic::choiceIndex(Control list) const {
    const auto found = m_choices.find(list);
    return found == m_choices.end() ? -1 : found->second.index;
}

// Keeps a list from losing its choice. If index 2 is remembered and the view reports -1, 2 is
// selected again; with nothing remembered the list stays without a selection.
void MainFormLogic::choiceChanged(Control list) {
    const int index = m_view.selectedIndex(list);
    if (index >= 0)
        m_choices[list].index = index;
    else if (choiceIndex(list) >= 0)
        m_view.selectIndex(list, choiceIndex(list));
}

void MainFormLogic::setPlace(bool after) {
    // The one to select goes first: in an exclusive group the selected one cannot be cleared.
    m_view.setChecked(after ? btAfter : btBefore, true);
    m_view.setChecked(after ? btBefore : btAfter, false);
}

// Each tick starts again from a date placed before the name. Unticking only disables the controls;
// their values stay but jobSpec passes over the kind while Ops is unticked.
void MainFormLogic::Ops_Click() {
    const bool ticked = m_view.checked(Ops);
    enableAffix(ticked);
    if (!ticked)
        return;
    setPlace(false);
    selectChoice(Prefix, indexOf(batch::AffixKind::Date));
}

// The common way for both folder lists, used by drive changes, row clicks and opened jobs. On
// failure the user gets the message, and the list and its view stay as they were.
bool MainFormLogic::openFolder(Control folders, const std::string& path) {
    FolderList& list = folders == SrcFolder ? m_srcFolder : m_targetFolder;
    const std::string before = list.path();
    if (const std::string failure = list.open(path); !failure.empty()) {
        m_services.messages.showMessage(failure);
        return false;
    }
    m_view.fillFolders(folders, list.rows(), list.openRow());
    // Opening the same source folder again leaves the file list alone; applyJob, which needs it
    // fresh, calls openReports itself.
    if (folders == SrcFolder && list.path() != before)
        openReports(list.path());
    return true;
}

void MainFormLogic::openReports(const std::string& folder) {
    std::vector<std::string> names;
    try {
        // The command line lists a folder the same way, so both run the same reports.
        names = env::listReportFiles(folder);
    } catch (const std::runtime_error& error) {
        m_services.messages.showMessage(error.what());
        return;
    }
    // Folder and names change together, and only after a listing that worked. After a failed one
    // m_reportsFolder may differ from the folder open in m_srcFolder, but it still belongs to the
    // names shown.
    m_reportsFolder = folder;
    m_reports = std::move(names);
    m_view.fillList(SrcFiles, m_reports);
}

bool MainFormLogic::openTargetFolder(const std::string& path) {
    return openFolder(TargetFolder, path);
}

void MainFormLogic::driveChanged(Control drives) {
    DriveList& list = drives == SrcDrive ? m_srcDrive : m_targetDrive;
    const int index = m_view.selectedIndex(drives);
    // False for no selection and for the drive already shown; past this point the index is within
    // the list.
    if (!list.choose(index))
        return;
    const std::string& drive = list.drives()[static_cast<std::size_t>(index)];
    // If the drive's folder does not open, both the rule object and the view go back to the drive
    // before.
    if (!openFolder(drives == SrcDrive ? SrcFolder : TargetFolder, list.currentFolderOn(drive))) {
        list.revert();
        m_view.selectIndex(drives, list.shown());
    }
}

// The path handed on is a reference into the very rows that a successful open replaces.
// FolderList::open reads it once, before that, so openFolder must not use its path after
// list.open.
void MainFormLogic::folderOpened(Control folders, std::size_t row) {
    const FolderList& list = folders == SrcFolder ? m_srcFolder : m_targetFolder;
    if (row < list.rows().size())
        openFolder(folders, list.rows()[row].path);
}

void MainFormLogic::GoToSrc_Click() {
    openFolder(TargetFolder, m_srcFolder.path());
}

void MainFormLogic::crNewFolder_Click() {
    m_view.showNewFolder();
}

// Pairs the view's flags with m_reports by position and stops at the shorter of the two: reports
// a, b, c with flags true, false, true give a and c. With nothing selected the job gets an empty
// list, which is not the same as no list; applyJob takes only the latter to mean every report.
std::vector<std::string> MainFormLogic::selectedReports() {
    const std::vector<bool> flags = m_view.selectedFlags(SrcFiles);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < m_reports.size() && i < flags.size(); ++i)
        if (flags[i])
            names.push_back(m_reports[i]);
    return names;
}

batch::JobSpec MainFormLogic::jobSpec() {
    // Starts from the fields an opened job brought along that no control shows; the lines below
    // overwrite what the window decides.
    batch::JobSpec job = m_carried;
    // The folder the listed names came from, which need not be the one open in the folder list.
    job.source = m_reportsFolder;
    job.reports = selectedReports();
    job.target = m_targetFolder.path();
    job.format = choiceAt<batch::OutputFormat>(choiceIndex(OutPutFormat))
                     .value_or(batch::OutputFormat::Excel);
    job.logon =
        choiceAt<batch::LogonType>(choiceIndex(LogonType)).value_or(batch::LogonType::Universe);
    job.user = m_view.text(UserName);
    job.cms = m_view.text(lsCMS);
    job.affix =
        m_view.checked(Ops)
            ? choiceAt<batch::AffixKind>(choiceIndex(Prefix)).value_or(batch::AffixKind::None)
            : batch::AffixKind::None;
    // Before is also the answer when neither button is checked.
    job.affixPlace = m_view.checked(btAfter) ? batch::AffixPlace::After : batch::AffixPlace::Before;
    job.applyPrompts = m_view.checked(ApplyPrompts);
    job.presets.clear();
    // Only the values the user set: a name the reading only listed is no answer.
    for (std::size_t i = 0; i < m_prompts.usedCount(); ++i) {
        prompts::PromptEntry entry = m_prompts.entry(i);
        if (entry.Set)
            job.presets.push_back({std::move(entry.Name), std::move(entry.Value)});
    }
    // The engine the window runs with; a window started without one keeps the opened job's.
    if (m_services.engine)
        job.engine = m_services.engine;
    // The profile follows the engine's rule, with an empty text standing for none.
    if (!m_services.profile.empty())
        job.profile = m_services.profile;
    job.reportTimeout = m_runOptions.reportTimeout;
    job.retries = m_runOptions.retries;
    job.jobs = m_runOptions.jobs;
    job.nameTemplate = m_runOptions.nameTemplate;
    job.burst = {};
    if (!m_runOptions.burstPrompt.empty()) {
        // A burst that cannot be read keeps its prompt without values, which Start refuses.
        job.burst.prompt = m_runOptions.burstPrompt;
        try {
            job.burst = batch::burstOf(m_runOptions.burstPrompt, m_runOptions.burstValues);
        } catch (const batch::JobSpecError&) {
        }
    }
    // The window's jobs are unattended runs too: an export that left no file has failed.
    job.checkOutputs = true;
    return job;
}

// Runs ahead of every change applyJob makes, so a job refused here leaves the window as it was.
// Each reason is thrown as a JobFileError that names the file, the type OpenJob_Click catches.
void MainFormLogic::checkJob(const batch::JobSpec& job, const std::string& path) const {
    const auto fail = [&path](const std::string& why) {
        throw jobfile::JobFileError("Cannot use job file \"" + path + "\": " + why);
    };
    try {
        batch::checkJob(job);
    } catch (const batch::JobSpecError& error) {
        fail(error.what());
    }
    if (!isFolder(folderOfJob(job.target)))
        fail("the target folder \"" + job.target + "\" does not exist");

    // A set, because a name given twice takes one entry. Presets A, A, B and C, with a value for B
    // already in the table, need room for two.
    std::set<std::string> newNames;
    for (const batch::PromptPreset& preset : job.presets)
        if (!m_prompts.valueOf(preset.name))
            newNames.insert(preset.name);
    if (newNames.size() > prompts::Prompts::kSize - m_prompts.usedCount())
        fail("its prompts do not fit into the prompt table of " +
             std::to_string(prompts::Prompts::kSize) + " entries");
}

// Puts a job into the window in the order the controls depend on each other: drives, folders, the
// file list, then the selection in it. The prompt table is added to, not emptied, so values for
// names the job does not mention stay.
void MainFormLogic::applyJob(const batch::JobSpec& job, const std::string& path) {
    checkJob(job, path);
    for (auto [drives, folders, folder] :
         {std::tuple{SrcDrive, SrcFolder, folderOfJob(job.source)},
          std::tuple{TargetDrive, TargetFolder, folderOfJob(job.target)}}) {
        DriveList& list = drives == SrcDrive ? m_srcDrive : m_targetDrive;
        // show, unlike choose, leaves the drive that revert returns to untouched. It refuses the
        // -1 of a folder on no listed drive, and the drive shown then stays.
        list.show(indexIn(list.drives(), list.driveOf(folder)));
        m_view.selectIndex(drives, list.shown());
        openFolder(folders, folder);
    }
    // The file list shows the folder as it is now, whether or not it was open already.
    openReports(m_srcFolder.path());
    // One flag for each listed report: with a, b and c listed and a job naming b the flags are
    // false, true, false. A job without a list selects them all.
    std::vector<bool> flags;
    for (const std::string& name : m_reports)
        flags.push_back(!job.reports || std::find(job.reports->begin(), job.reports->end(), name) !=
                                            job.reports->end());
    m_view.setSelectedFlags(SrcFiles, flags);

    selectChoice(OutPutFormat, indexOf(job.format));
    selectChoice(LogonType, indexOf(job.logon));
    m_view.setText(UserName, job.user);
    m_view.selectIndex(lsCMS, indexIn(m_cmsEntries, job.cms));
    // Set after the index, so that a CMS missing from the discovered entries still shows as text.
    m_view.setText(lsCMS, job.cms);
    const bool affix = job.affix != batch::AffixKind::None;
    m_view.setChecked(Ops, affix);
    enableAffix(affix);
    // Without an affix the remembered index becomes -1; the next tick of Ops sets it to the date
    // again.
    selectChoice(Prefix, affix ? indexOf(job.affix) : -1);
    setPlace(job.affixPlace == batch::AffixPlace::After);
    m_view.setChecked(ApplyPrompts, job.applyPrompts);
    for (const batch::PromptPreset& preset : job.presets)
        m_prompts.preset(preset.name, preset.value);
    // The values follow the order of the fields in RunOptions, with jobs last, so a change of that
    // type has to be matched here.
    m_runOptions = {job.reportTimeout,
                    job.retries,
                    job.nameTemplate,
                    job.burst.prompt,
                    job.burst.prompt.empty() ? "" : batch::burstValuesText(job.burst),
                    job.jobs};

    // Emptied first, so that nothing of a job opened earlier remains. A job field without a
    // control has to be copied here, or jobSpec loses it on the next start or save.
    m_carried = {};
    m_carried.passwordSource = job.passwordSource;
    m_carried.passwordFile = job.passwordFile;
    m_carried.reader = job.reader;
    m_carried.summaryFile = job.summaryFile;
    m_carried.resultStore = job.resultStore;
    m_carried.engine = job.engine;
    m_carried.profile = job.profile;
    m_carried.shard = job.shard;
}

void MainFormLogic::OpenJob_Click() {
    if (m_busy)
        return;
    const std::string path = m_view.chooseJobToOpen();
    // Asked again because a run may have begun while the file was being chosen.
    if (path.empty() || m_busy)
        return;
    try {
        applyJob(jobfile::JobFile::read(path), path);
    } catch (const jobfile::JobFileError& error) {
        m_services.messages.showMessage(error.what());
    }
}

// Writes the file only for a job that passes the token and burst checks, which show their own
// message.
void MainFormLogic::SaveJob_Click() {
    const std::string path = m_view.chooseJobToSave();
    if (path.empty())
        return;
    const batch::JobSpec job = jobSpec();
    // The burst's file is read when the job runs, not when it is saved.
    if (!runnable(job, false))
        return;
    try {
        jobfile::JobFile::write(path, job);
    } catch (const jobfile::JobFileError& error) {
        m_services.messages.showMessage(error.what());
    }
}

void MainFormLogic::RunOptions_Click() {
    // The qualifier is needed because RunOptions is also the name of a control, brought in by the
    // using enum.
    const std::optional<desk::RunOptions> edited = m_view.editRunOptions(m_runOptions);
    // The edit is dropped when the dialog gave nothing back or a run began while it was open.
    if (edited && !m_busy)
        m_runOptions = *edited;
}

// One button with two roles: it starts a job when idle and asks for a stop while a job or a prompt
// reading is under way. The request only sets a flag for the work to look at; the button is
// disabled after one press, and setBusy enables it again at the end.
void MainFormLogic::Command1_Click() {
    if (!m_busy) {
        startJob();
        return;
    }
    m_run.requestStop();
    m_view.setText(Command1, kStoppingCaption);
    m_view.setEnabled(Command1, false);
    m_view.setText(Status, kStoppingCaption);
}

// Shows the first reason against the job and returns false. Saving passes false for
// readBurstValues, so values given in the window are checked but a values file is not read;
// starting passes true and reads both.
bool MainFormLogic::runnable(const batch::JobSpec& job, bool readBurstValues) {
    try {
        batch::checkTokens(job);
        if (!m_runOptions.burstPrompt.empty()) {
            // Called for its exception alone: jobSpec swallowed the same error and left the job
            // with a burst prompt that has no values.
            batch::burstOf(m_runOptions.burstPrompt, m_runOptions.burstValues);
            if (readBurstValues || job.burst.valuesFile.empty())
                batch::burstValues(job.burst);
        }
    } catch (const batch::JobSpecError& error) {
        m_services.messages.showMessage(error.what());
        return false;
    }
    return true;
}

// Every check that can refuse the job comes before setBusy, so a refusal just returns and leaves
// no busy state to undo.
void MainFormLogic::startJob() {
    auto job = std::make_shared<batch::JobSpec>(jobSpec());
    if (!runnable(*job, true))
        return;
    try {
        // A job that names no engine is checked against the platform's.
        batch::checkWorkers(*job, job->engine.value_or(m_services.platformEngine));
    } catch (const batch::JobSpecError& error) {
        m_services.messages.showMessage(error.what());
        return;
    }
    if (job->shard) {
        // As on the command line, an empty slice of a folder that has reports is one line
        // and no logon; a folder that cannot be listed is left to the run to report.
        std::optional<std::string> line;
        try {
            line = batch::emptyShardLine(batch::planJob(*job));
        } catch (const batch::JobSpecError&) {
        }
        if (line) {
            AddToLog(*line);
            m_view.setText(Status, *line);
            m_view.setToolTip(Status, "");
            return;
        }
    }
    // Read here on the window's thread, so that the work need not ask a control for it.
    auto password = std::make_shared<std::string>(m_view.text(PassWord));
    // Shared by the two functions below: the work fills it before its end is posted, and the
    // finishing one reads it afterwards, so it needs no lock.
    auto ended = std::make_shared<RunStatus>();
    // Has to come before start, because it clears the stop request; afterwards it could wipe out
    // one meant for this run.
    setBusy(true, "Creating reports");
    m_run.start(
        [this, job, password, ended] {
            // The run's application lives and ends on this thread, as automation objects
            // belong to their creator's apartment.
            RunProgress progress(m_view, m_run);
            // The second password is the prompt reader's, which a report run leaves empty.
            batch::JobServices services{m_services.factory,
                                        m_services.processes,
                                        m_services.clock,
                                        m_workerLog,
                                        {*password, ""}};
            try {
                const batch::JobResult result = batch::runJob(*job, services, progress);
                // A job that could not run leaves the status as it was made, just as an exception
                // does.
                if (result.outcome != batch::JobOutcome::CouldNotRun)
                    *ended = RunStatus::of(result);
            } catch (const std::exception& error) {
                // Caught here for the log's sake: BackgroundRun would swallow it without a word.
                m_workerLog.AddToLog(std::string("The job ended unexpectedly: ") + error.what());
            }
        },
        [this, ended] {
            setBusy(false, ended->text);
            // After setBusy, which clears the tool tip.
            m_view.setToolTip(Status, ended->toolTip);
        });
}

// What a press does depends on m_promptDialog: an open dialog is brought to the front, a reading
// under way or any other run makes the press do nothing, and otherwise a new reading starts.
void MainFormLogic::RPOpen_Click() {
    if (m_promptDialog == PromptDialog::Shown) {
        m_view.raiseReadPrompts();
        return;
    }
    if (m_promptDialog == PromptDialog::Reading || m_busy)
        return;

    // The reading and the busy state come first: reading the credential store may turn the
    // event loop, and a second press or a Start meanwhile must find the reading under way.
    m_promptDialog = PromptDialog::Reading;
    setBusy(true, "Reading prompts");
    auto job = std::make_shared<batch::JobSpec>(jobSpec());
    auto password = std::make_shared<std::string>(m_view.text(PassWord));
    std::string readError;
    auto reader =
        std::make_shared<logon::PromptReaderValues>(m_services.promptReader.values(readError));
    // A failed read of the store is only reported; the reading goes on with the values that came
    // back.
    if (!readError.empty())
        m_services.messages.showMessage(readError);
    // User and system replace those of an opened job, while the reader's password travels apart
    // from the job, in the services.
    job->reader.user = reader->user;
    job->reader.system = reader->system;
    // Stays empty if the reading throws, and the dialog then opens without names.
    auto names = std::make_shared<std::vector<std::string>>();

    m_run.start(
        [this, job, password, reader, names] {
            batch::JobServices services{m_services.factory,
                                        m_services.processes,
                                        m_services.clock,
                                        m_workerLog,
                                        {*password, reader->password}};
            RunProgress progress(m_view, m_run);
            try {
                *names = batch::readPrompts(*job, services, m_prompts, progress).names;
            } catch (const std::exception& error) {
                m_workerLog.AddToLog(std::string("The prompt reading ended unexpectedly: ") +
                                     error.what());
            }
        },
        [this, names] {
            setBusy(false);
            // close may have set the state to Closed while this callback was still waiting in the
            // queue; then no dialog opens.
            if (m_promptDialog == PromptDialog::Reading) {
                m_promptDialog = PromptDialog::Shown;
                m_view.showReadPrompts(*names);
            }
        });
}

void MainFormLogic::readPromptsClosed() {
    // Only an open dialog can close, so a notice that arrives during a new reading does not cancel
    // it.
    if (m_promptDialog == PromptDialog::Shown)
        m_promptDialog = PromptDialog::Closed;
}

// The one switch between idle and busy, called on the window's thread at both ends of a run.
// SaveJob is left out of the controls it disables.
void MainFormLogic::setBusy(bool busy, const std::string& status) {
    m_busy = busy;
    if (busy) {
        // The application the CMS discovery created is not used again; it goes on this thread.
        m_BOApp.reset();
        m_run.clearStop();
    }
    for (Control control :
         {SrcDrive, SrcFolder, SrcFiles, RPOpen, ApplyPrompts, TargetDrive, TargetFolder, GoToSrc,
          crNewFolder, Ops, OutPutFormat, UserName, LogonType, PassWord, lsCMS})
        m_view.setEnabled(control, !busy);
    // The affix controls need both an idle window and a ticked Ops, so they are not in the list
    // above.
    enableAffix(!busy && m_view.checked(Ops));
    m_view.setText(Command1, busy ? kStopCaption : kStartCaption);
    // Enabled in both states, which also undoes the disabling by a stop request.
    m_view.setEnabled(Command1, true);
    m_view.setEnabled(OpenJob, !busy);
    m_view.setEnabled(Control::RunOptions, !busy);
    m_view.setText(Status, status.empty() ? kReady : status);
    // Drops the last run's tool tip; a caller with one of its own sets it after this call.
    m_view.setToolTip(Status, "");
    if (busy)
        m_view.setProgress(0, 0, {});
    else
        m_view.runEnded();
}

void MainFormLogic::close() {
    // Blocks the window's thread until the work returns, which may take as long as the current
    // report. The view's post must therefore queue its function and not wait for it, or the two
    // threads would wait for each other.
    m_run.stopAndWait();
    // Tells a finishing callback that is still queued not to open the prompt dialog.
    if (m_promptDialog == PromptDialog::Reading)
        m_promptDialog = PromptDialog::Closed;
    m_view.closeDialogs();
}

} // namespace vantrel::desk
