#include "ui/MainForm.h"

#include "batch/JobPlan.h"
#include "batch/JobWords.h"
#include "batch/PromptReading.h"
#include "batch/RunJob.h"
#include "env/Cms.h"
#include "env/FolderPath.h"
#include "jobfile/JobFile.h"
#include "ui/DriveList.h"
#include "ui/FileList.h"
#include "ui/FolderList.h"
#include "ui/NewFolder.h"
#include "ui/ReadPrompts.h"
#include "ui/RunOptionsDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStatusBar>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

namespace vantrel::ui {
namespace {

const QString kStartCaption = QStringLiteral("Start creating reports");
const QString kStopCaption = QStringLiteral("Stop after this report");
const QString kStoppingCaption = QStringLiteral("Stopping after this report");
const QString kReady = QStringLiteral("Ready");

std::string utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

std::string nativePath(const QString& path) {
    return utf8(QDir::toNativeSeparators(path));
}

// The selected entry's text of a single-selection list, empty while none is selected.
QString selectedText(const QListWidget& list) {
    const auto items = list.selectedItems();
    return items.isEmpty() ? QString() : items.front()->text();
}

// Selects the entry with that text, as assigning a list's text does.
void selectText(QListWidget& list, const QString& text) {
    const auto found = list.findItems(text, Qt::MatchExactly);
    if (!found.isEmpty())
        list.setCurrentItem(found.front());
}

// Labels sit below the controls they overlap and take no clicks from them.
QLabel* makeLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

} // namespace

MainForm::MainForm(MainFormServices services, QWidget* parent)
    : QMainWindow(parent), m_services(std::move(services)), m_scale(TwipsScale::of(*this)),
      m_workerLog(*this, *this), m_run(this) {
    setWindowTitle(QStringLiteral("Vantrel"));
    TwipsScale::useLayoutFont(*this);
    createMenus();
    createControls();
    arrangeFocusOrder();
    connectHandlers();
    load();
}

MainForm::~MainForm() {
    m_run.stopAndWait();
    delete m_newFolder.data();
    delete m_readPrompts.data();
}

void MainForm::createControls() {
    const TwipsScale& s = m_scale;
    // The menu bar sits above the client area, which keeps every control's place in it.
    auto* central = new QWidget(this);
    m_client = new QWidget(central);
    m_client->setObjectName(QStringLiteral("client"));
    m_client->setFixedSize(s.size(10650, 6945));
    central->setMinimumSize(m_client->size());
    setCentralWidget(central);
    QWidget* c = m_client;

    auto* frame1 = new QGroupBox(QStringLiteral("Source"), c);
    s.place(*frame1, "Frame1", 120, 120, 6255, 3615);
    auto* frame2 = new QGroupBox(QStringLiteral("Target"), c);
    s.place(*frame2, "Frame2", 6480, 120, 3975, 3615);

    QLabel* label2 = makeLabel(QStringLiteral("Read reports from this folder"), c);
    s.place(*label2, "Label2", 360, 360, 3495, 375);
    QLabel* reportList = makeLabel(QStringLiteral("Select reports to run"), c);
    s.place(*reportList, "ReportList", 3960, 360, 2175, 375);
    QLabel* label3 = makeLabel(QStringLiteral("Additional text to filename"), c);
    s.place(*label3, "Label3", 600, 3840, 1935, 255);
    QLabel* userNameCap = makeLabel(QStringLiteral("Username:"), c);
    s.place(*userNameCap, "UserNameCap", 120, 5160, 855, 255);
    QLabel* label1 = makeLabel(QStringLiteral("Password:"), c);
    s.place(*label1, "Label1", 120, 5640, 855, 255);
    QLabel* label4 = makeLabel(QStringLiteral("CMS"), c);
    s.place(*label4, "Label4", 120, 6000, 855, 375);

    m_srcDrive = new DriveList(m_services.drives, m_services.startFolder, c);
    s.place(*m_srcDrive, "SrcDrive", 360, 480, 3015, 315);
    m_srcFolder = new FolderList(c);
    s.place(*m_srcFolder, "SrcFolder", 360, 840, 3015, 2790);
    m_srcFiles = new FileList(c);
    s.place(*m_srcFiles, "SrcFiles", 3480, 480, 2775, 2235);
    m_rpOpen = new QPushButton(QStringLiteral("Read prompts"), frame1);
    s.place(*m_rpOpen, "RPOpen", 3360, 2640, 2775, 495);
    m_applyPrompts = new QCheckBox(QStringLiteral("Apply prompts"), c);
    s.place(*m_applyPrompts, "ApplyPrompts", 3480, 3360, 2775, 195);

    m_targetDrive = new DriveList(m_services.drives, m_services.startFolder, c);
    s.place(*m_targetDrive, "TargetDrive", 6720, 480, 3495, 315);
    m_targetFolder = new FolderList(c);
    s.place(*m_targetFolder, "TargetFolder", 6720, 840, 3495, 2340);
    m_goToSrc = new QPushButton(QStringLiteral("Go to source folder"), c);
    s.place(*m_goToSrc, "GoToSrc", 6720, 3240, 1695, 375);
    m_crNewFolder = new QPushButton(QStringLiteral("Create new folder"), c);
    s.place(*m_crNewFolder, "crNewFolder", 8640, 3240, 1575, 375);

    m_ops = new QCheckBox(QStringLiteral("Check1"), c);
    s.place(*m_ops, "Ops", 240, 3840, 255, 255);
    m_prefix = new QListWidget(c);
    s.place(*m_prefix, "Prefix", 240, 4200, 1215, 645);
    m_btBefore = new QRadioButton(QStringLiteral("Before"), c);
    s.place(*m_btBefore, "btBefore", 1680, 4200, 855, 255);
    m_btAfter = new QRadioButton(QStringLiteral("After"), c);
    s.place(*m_btAfter, "btAfter", 1680, 4560, 855, 255);
    m_beforeAfter = new QButtonGroup(this);
    m_beforeAfter->addButton(m_btBefore);
    m_beforeAfter->addButton(m_btAfter);
    m_outPutFormat = new QListWidget(c);
    s.place(*m_outPutFormat, "OutPutFormat", 2640, 3840, 1695, 1035);

    m_logBox = new QPlainTextEdit(c);
    s.place(*m_logBox, "LogBox", 4440, 3840, 6015, 3015);
    m_logBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Log lines are a record: typing may change them, but undo must not take them back.
    m_logBox->setUndoRedoEnabled(false);

    auto* line1 = new QFrame(c);
    line1->setObjectName(QStringLiteral("Line1"));
    line1->setGeometry(s.x(120), s.y(5040), s.x(4320 - 120), 1);
    line1->setFrameShape(QFrame::HLine);
    line1->setFrameShadow(QFrame::Plain);

    m_userName = new QLineEdit(c);
    s.place(*m_userName, "UserName", 960, 5160, 1575, 285);
    m_logonType = new QListWidget(c);
    s.place(*m_logonType, "LogonType", 2640, 5160, 1695, 645);
    m_passWord = new QLineEdit(c);
    s.place(*m_passWord, "PassWord", 960, 5640, 1575, 285);
    m_passWord->setEchoMode(QLineEdit::Password);
    m_passWord->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    m_lsCMS = new QComboBox(c);
    s.place(*m_lsCMS, "lsCMS", 960, 6000, 3375, 315);
    m_lsCMS->setEditable(true);
    m_lsCMS->setInsertPolicy(QComboBox::NoInsert);
    m_command1 = new QPushButton(kStartCaption, c);
    s.place(*m_command1, "Command1", 120, 6360, 4215, 495);

    for (QListWidget* list : {m_prefix, m_outPutFormat, m_logonType})
        list->setSelectionMode(QAbstractItemView::SingleSelection);
    for (QWidget* below : {static_cast<QWidget*>(label2), static_cast<QWidget*>(reportList),
                           static_cast<QWidget*>(label3), static_cast<QWidget*>(frame1),
                           static_cast<QWidget*>(frame2)})
        below->lower();

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("Progress"));
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_status = new QLabel(kReady, this);
    m_status->setObjectName(QStringLiteral("Status"));
    statusBar()->addWidget(m_status, 1);
    statusBar()->addPermanentWidget(m_progress);
    statusBar()->setSizeGripEnabled(true);
    resize(m_client->width(),
           menuBar()->sizeHint().height() + m_client->height() + statusBar()->sizeHint().height());
}

void MainForm::createMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    m_openJob = file->addAction(QStringLiteral("&Open job\u2026"), this, &MainForm::OpenJob_Click);
    m_openJob->setObjectName(QStringLiteral("OpenJob"));
    m_openJob->setShortcut(QKeySequence::Open);
    m_saveJob =
        file->addAction(QStringLiteral("&Save job as\u2026"), this, &MainForm::SaveJob_Click);
    m_saveJob->setObjectName(QStringLiteral("SaveJob"));
    m_saveJob->setShortcut(QKeySequence::SaveAs);
    QMenu* run = menuBar()->addMenu(QStringLiteral("&Run"));
    m_runOptions =
        run->addAction(QStringLiteral("&Options\u2026"), this, &MainForm::RunOptions_Click);
    m_runOptions->setObjectName(QStringLiteral("RunOptions"));
}

void MainForm::arrangeFocusOrder() {
    const QList<QWidget*> order{m_userName,     m_passWord,     m_command1,     m_srcFolder,
                                m_srcDrive,     m_targetFolder, m_targetDrive,  m_srcFiles,
                                m_goToSrc,      m_crNewFolder,  m_logonType,    m_ops,
                                m_prefix,       m_btBefore,     m_btAfter,      m_logBox,
                                m_outPutFormat, m_rpOpen,       m_applyPrompts, m_lsCMS};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    m_userName->setFocus();
}

void MainForm::connectHandlers() {
    connect(m_command1, &QPushButton::clicked, this, &MainForm::Command1_Click);
    connect(m_ops, &QCheckBox::clicked, this, &MainForm::Ops_Click);
    connect(m_goToSrc, &QPushButton::clicked, this, &MainForm::GoToSrc_Click);
    connect(m_crNewFolder, &QPushButton::clicked, this, &MainForm::crNewFolder_Click);
    connect(m_rpOpen, &QPushButton::clicked, this, &MainForm::RPOpen_Click);
    connect(m_logBox, &QPlainTextEdit::textChanged, this, &MainForm::LogBox_Change);

    auto showFailure = [this](const QString& text) { m_services.messages.showMessage(utf8(text)); };
    for (FolderList* list : {m_srcFolder, m_targetFolder})
        connect(list, &FolderList::openFailed, this, showFailure);
    connect(m_srcFiles, &FileList::openFailed, this, showFailure);

    connect(m_srcDrive, &DriveList::driveChanged, this, [this](const QString& drive) {
        if (!m_srcFolder->setPath(m_srcDrive->currentFolderOn(drive)))
            m_srcDrive->revert();
    });
    connect(m_srcFolder, &FolderList::pathChanged, this,
            [this](const QString& path) { m_srcFiles->setPath(path); });
    connect(m_targetDrive, &DriveList::driveChanged, this, [this](const QString& drive) {
        if (!m_targetFolder->setPath(m_targetDrive->currentFolderOn(drive)))
            m_targetDrive->revert();
    });
    connect(&m_run, &BackgroundRun::progressed, this, &MainForm::showProgress);
}

void MainForm::load() {
    m_logonType->addItems({QStringLiteral("Universe"), QStringLiteral("FreehandSQL")});
    m_prefix->addItems({QStringLiteral("Date"), QStringLiteral("DateTime")});
    m_ops->setChecked(false);
    enableAffix(false);
    selectText(*m_logonType, QStringLiteral("Universe"));
    m_outPutFormat->addItems({QStringLiteral("Excel"), QStringLiteral("PDF"), QStringLiteral("RTF"),
                              QStringLiteral("TXT")});
    selectText(*m_outPutFormat, QStringLiteral("Excel"));

    // The lists start on the start folder; the source folder's change fills the file list.
    m_srcFolder->setPath(m_services.startFolder);
    m_targetFolder->setPath(m_services.startFolder);

    for (const std::string& entry :
         env::ReadCMS(m_services.factory, m_BOApp, m_services.connections, m_services.messages))
        m_lsCMS->addItem(QString::fromStdString(entry));
    m_lsCMS->setCurrentIndex(-1);
    m_lsCMS->setEditText(QString());
}

std::string MainForm::userName() {
    return utf8(m_userName->text());
}
std::string MainForm::password() {
    return utf8(m_passWord->text());
}
std::string MainForm::logonType() {
    return utf8(selectedText(*m_logonType));
}
std::string MainForm::cmsText() {
    return utf8(m_lsCMS->currentText());
}
std::string MainForm::sourceFolder() {
    return nativePath(m_srcFiles->path());
}
std::size_t MainForm::entryCount() {
    return static_cast<std::size_t>(m_srcFiles->count());
}
std::string MainForm::entryName(std::size_t index) {
    return utf8(m_srcFiles->name(static_cast<int>(index)));
}
bool MainForm::entrySelected(std::size_t index) {
    return m_srcFiles->selected(static_cast<int>(index));
}
std::string MainForm::targetFolder() {
    return nativePath(m_targetFolder->path());
}
std::string MainForm::outputFormat() {
    return utf8(selectedText(*m_outPutFormat));
}
bool MainForm::applyPrompts() {
    return m_applyPrompts->isChecked();
}
bool MainForm::affixOn() {
    return m_ops->isChecked();
}
std::string MainForm::affixKind() {
    return utf8(selectedText(*m_prefix));
}
bool MainForm::affixAfter() {
    return m_btAfter->isChecked();
}

batch::RunSettingsValues MainForm::snapshot() {
    batch::RunSettingsValues values;
    values.user = userName();
    values.pass = password();
    values.logon = logonType();
    values.cms = cmsText();
    values.source = sourceFolder();
    for (std::size_t i = 0; i < entryCount(); ++i)
        values.entries.push_back({entryName(i), entrySelected(i)});
    values.target = targetFolder();
    values.format = outputFormat();
    values.prompts = applyPrompts();
    values.affix = affixOn();
    values.kind = affixKind();
    values.after = affixAfter();
    return values;
}

batch::JobSpec MainForm::jobSpec() {
    batch::JobSpec job = m_kept;
    job.source = sourceFolder();
    job.reports = std::vector<std::string>{};
    for (std::size_t i = 0; i < entryCount(); ++i)
        if (entrySelected(i))
            job.reports->push_back(entryName(i));
    job.target = targetFolder();
    // The single-selection lists always hold a selection once the window has loaded.
    job.format = batch::choiceOf<batch::OutputFormat>(outputFormat()).value_or(job.format);
    job.logon = batch::choiceOf<batch::LogonType>(logonType()).value_or(job.logon);
    job.user = userName();
    job.cms = cmsText();
    job.affix = affixOn() ? batch::choiceOf<batch::AffixKind>(affixKind()).value_or(
                                batch::AffixKind::Date)
                          : batch::AffixKind::None;
    job.affixPlace = affixAfter() ? batch::AffixPlace::After : batch::AffixPlace::Before;
    job.applyPrompts = applyPrompts();
    job.presets.clear();
    for (std::size_t i = 0; i < m_prompts.usedCount(); ++i) {
        prompts::PromptEntry entry = m_prompts.entry(i);
        job.presets.push_back({std::move(entry.Name), std::move(entry.Value)});
    }
    return job;
}

void MainForm::AddToLog(std::string_view strLog) {
    QString line = QString::fromUtf8(strLog.data(), static_cast<qsizetype>(strLog.size()));
    line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    line.append(QLatin1Char('\n'));
    QTextCursor end(m_logBox->document());
    end.movePosition(QTextCursor::End);
    end.insertText(line);
}

void MainForm::LogBox_Change() {
    const QTextCursor caret = m_logBox->textCursor();
    if (caret.hasSelection() || !caret.atEnd()) {
        m_logBox->moveCursor(QTextCursor::End);
        return;
    }
    // An append leaves the caret at the end already; bringing the end into view once per
    // turn of the event loop keeps a burst of lines from laying out the view per line.
    if (m_scrollPending)
        return;
    m_scrollPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_scrollPending = false;
            m_logBox->ensureCursorVisible();
        },
        Qt::QueuedConnection);
}

void MainForm::Command1_Click() {
    if (!m_busy) {
        startJob();
        return;
    }
    m_run.requestStop();
    m_command1->setText(kStoppingCaption);
    m_command1->setEnabled(false);
    m_status->setText(kStoppingCaption);
}

void MainForm::startJob() {
    auto job = std::make_shared<batch::JobSpec>(jobSpec());
    auto summaryLine = std::make_shared<std::string>();
    setBusy(true, QStringLiteral("Creating reports"));
    m_run.start(
        [this, job, summaryLine, password = password()] {
            // The run's application lives and ends on the thread that created it, as
            // automation objects belong to their creator's apartment.
            batch::JobServices services{m_services.factory, m_services.processes,
                                        m_services.clock, m_workerLog, {password, ""}};
            try {
                const batch::JobResult result = batch::runJob(*job, services, m_run);
                if (result.outcome != batch::JobOutcome::CouldNotRun)
                    *summaryLine = result.summaryLine();
            } catch (const std::exception& error) {
                m_workerLog.AddToLog(std::string("The job ended unexpectedly: ") + error.what());
            }
        },
        [this, summaryLine] { setBusy(false, QString::fromStdString(*summaryLine)); });
}

void MainForm::enableAffix(bool on) {
    for (QWidget* affix : {static_cast<QWidget*>(m_prefix), static_cast<QWidget*>(m_btBefore),
                           static_cast<QWidget*>(m_btAfter)})
        affix->setEnabled(on);
}

void MainForm::Ops_Click() {
    const bool ticked = m_ops->isChecked();
    enableAffix(ticked);
    if (!ticked)
        return;
    m_btBefore->setChecked(true);
    selectText(*m_prefix, QStringLiteral("Date"));
}

void MainForm::GoToSrc_Click() {
    m_targetFolder->setPath(m_srcFolder->path());
}

void MainForm::crNewFolder_Click() {
    if (!m_newFolder) {
        m_newFolder = new NewFolder(*m_targetFolder, m_services.messages);
        m_newFolder->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_newFolder->show();
    m_newFolder->raise();
    m_newFolder->activateWindow();
}

void MainForm::RPOpen_Click() {
    if (m_readPrompts) {
        // While its reading runs the dialog is not shown yet; it shows when that ends.
        if (m_readPrompts->isVisible()) {
            m_readPrompts->raise();
            m_readPrompts->activateWindow();
        }
        return;
    }
    if (m_busy)
        return;

    // The dialog and the busy state come first: reading the credential store may turn the
    // event loop, and a second press or a Start meanwhile must find the reading under way.
    m_readPrompts = new ReadPrompts(m_prompts, *this, m_services.messages, m_services.promptReader);
    m_readPrompts->setAttribute(Qt::WA_DeleteOnClose);
    setBusy(true, QStringLiteral("Reading prompts"));
    auto job = std::make_shared<batch::JobSpec>(jobSpec());
    QString readError;
    const logon::PromptReaderValues reader = m_services.promptReader.values(readError);
    if (!readError.isEmpty())
        m_services.messages.showMessage(utf8(readError));
    job->reader.user = reader.user;
    job->reader.system = reader.system;
    auto names = std::make_shared<std::vector<std::string>>();

    m_run.start(
        [this, job, names, password = password(), readerPassword = reader.password] {
            std::shared_ptr<reportapp::ReportApplication> BOApp;
            batch::JobServices services{m_services.factory, m_services.processes,
                                        m_services.clock, m_workerLog, {password, readerPassword}};
            try {
                *names = batch::readPrompts(*job, services, m_prompts, m_run).names;
            } catch (const std::exception& error) {
                m_workerLog.AddToLog(std::string("The prompt reading ended unexpectedly: ") +
                                     error.what());
            }
        },
        [this, names] {
            setBusy(false);
            if (m_readPrompts) {
                m_readPrompts->addPrompts(*names);
                m_readPrompts->showAtItsPlace();
            }
        });
}

void MainForm::setBusy(bool busy, const QString& status) {
    m_busy = busy;
    // The application the CMS discovery created is not used again; it goes on this thread.
    if (busy)
        m_BOApp.reset();
    const QList<QWidget*> readByRun{m_srcDrive,     m_srcFolder,   m_srcFiles,     m_rpOpen,
                                    m_applyPrompts, m_targetDrive, m_targetFolder, m_goToSrc,
                                    m_crNewFolder,  m_ops,         m_outPutFormat, m_userName,
                                    m_logonType,    m_passWord,    m_lsCMS};
    for (QWidget* control : readByRun)
        control->setEnabled(!busy);
    enableAffix(!busy && m_ops->isChecked());
    m_command1->setText(busy ? kStopCaption : kStartCaption);
    m_command1->setEnabled(true);
    m_openJob->setEnabled(!busy);
    m_runOptions->setEnabled(!busy);
    m_status->setText(status.isEmpty() ? kReady : status);
    if (busy) {
        m_progress->setRange(0, 1);
        m_progress->setValue(0);
        m_progress->setTextVisible(false);
    } else {
        emit runFinished();
    }
}

void MainForm::showProgress(int done, int total) {
    m_progress->setRange(0, std::max(total, 1));
    m_progress->setValue(done);
    m_progress->setFormat(QStringLiteral("%1 of %2 reports").arg(done).arg(total));
    m_progress->setTextVisible(true);
}

void MainForm::OpenJob_Click() {
    if (m_busy)
        return;
    const QString path = m_services.jobFiles.openPath();
    if (path.isEmpty() || m_busy)
        return;
    try {
        const batch::JobSpec job = jobfile::JobFile::read(utf8(path));
        checkJob(job, utf8(path));
        applyJob(job);
    } catch (const jobfile::JobFileError& error) {
        m_services.messages.showMessage(error.what());
    }
}

void MainForm::SaveJob_Click() {
    const QString path = m_services.jobFiles.savePath();
    if (path.isEmpty())
        return;
    try {
        jobfile::JobFile::write(utf8(path), jobSpec());
    } catch (const jobfile::JobFileError& error) {
        m_services.messages.showMessage(error.what());
    }
}

void MainForm::RunOptions_Click() {
    RunOptionsDialog dialog(m_kept, this);
    if (dialog.exec() == QDialog::Accepted && !m_busy)
        m_kept = dialog.job();
}

void MainForm::checkJob(const batch::JobSpec& job, const std::string& path) const {
    const auto fail = [&path](const std::string& why) {
        throw jobfile::JobFileError("Cannot use job file \"" + path + "\": " + why);
    };
    try {
        batch::checkJob(job);
    } catch (const batch::JobSpecError& error) {
        fail(error.what());
    }
    const QDir target(QString::fromStdString(env::absoluteFolder(job.target)));
    if (!target.exists() || !target.isReadable())
        fail("the target folder \"" + job.target + "\" does not exist");

    std::set<std::string> newNames;
    for (const batch::PromptPreset& preset : job.presets)
        if (!m_prompts.valueOf(preset.name))
            newNames.insert(preset.name);
    if (newNames.size() > prompts::Prompts::kSize - m_prompts.usedCount())
        fail("its prompts do not fit into the prompt table of " +
             std::to_string(prompts::Prompts::kSize) + " entries");
}

void MainForm::applyJob(const batch::JobSpec& job) {
    const auto text = [](const std::string& value) { return QString::fromStdString(value); };
    const QString source = QDir(text(env::folderOrCurrent(job.source))).absolutePath();
    m_srcDrive->setDrive(m_srcDrive->driveOf(source));
    m_srcFolder->setPath(source);
    QSet<QString> wanted;
    for (const std::string& name : job.reports.value_or(std::vector<std::string>{}))
        wanted.insert(text(name));
    // A job that names no reports runs every report of the folder.
    for (int i = 0; i < m_srcFiles->count(); ++i)
        m_srcFiles->item(i)->setSelected(!job.reports || wanted.contains(m_srcFiles->name(i)));
    const QString target = text(env::absoluteFolder(job.target));
    m_targetDrive->setDrive(m_targetDrive->driveOf(target));
    m_targetFolder->setPath(target);
    selectText(*m_outPutFormat, text(batch::wordOf(job.format)));
    selectText(*m_logonType, text(batch::wordOf(job.logon)));
    m_userName->setText(text(job.user));
    m_lsCMS->setCurrentIndex(m_lsCMS->findText(text(job.cms), Qt::MatchExactly));
    m_lsCMS->setEditText(text(job.cms));
    const bool affix = job.affix != batch::AffixKind::None;
    m_ops->setChecked(affix);
    enableAffix(affix);
    if (affix) {
        selectText(*m_prefix, text(batch::wordOf(job.affix)));
        (job.affixPlace == batch::AffixPlace::After ? m_btAfter : m_btBefore)->setChecked(true);
    }
    m_applyPrompts->setChecked(job.applyPrompts);
    for (const batch::PromptPreset& preset : job.presets)
        m_prompts.preset(preset.name, preset.value);
    m_kept = job;
}

void MainForm::closeEvent(QCloseEvent* event) {
    m_run.stopAndWait();
    if (m_newFolder)
        m_newFolder->close();
    if (m_readPrompts)
        m_readPrompts->close();
    event->accept();
}

} // namespace vantrel::ui
