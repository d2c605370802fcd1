/*
 * Builds the main window from fixed twip coordinates and connects its widgets to
 * desk::MainFormLogic, which decides what each action does. Widgets are registered under
 * desk::Control identifiers with bind(), and the focus order and signal wiring look them up again
 * through widget(), so binding has to come first. User actions go from Qt signals to the logic.
 * The logic answers through the view overrides here, which append log text, move the progress bar,
 * and open or close dialogs. post() brings work onto the window's thread.
 */
#include "ui/MainForm.h"

#include "ui/DriveList.h"
#include "ui/FileList.h"
#include "ui/FolderList.h"
#include "ui/NewFolder.h"
#include "ui/ReadPrompts.h"
#include "ui/RunOptionsDialog.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

#include <algorithm>

namespace vantrel::ui {
namespace {

using desk::Control;

// Labels sit below the controls they overlap and take no clicks from them.
QLabel* makeLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The order of these steps matters. The menus come first because createControls() adds the menu
// bar's height to the window size. The focus order and the handlers need bound controls, and
// connectHandlers() also dereferences m_logic. load() comes last, so a widget signal raised while
// it runs already reaches the logic.
MainForm::MainForm(MainFormServices services, QWidget* parent)
    : QMainWindow(parent), m_services(std::move(services)), m_scale(TwipsScale::of(*this)) {
    setWindowTitle(QStringLiteral("Vantrel"));
    TwipsScale::useLayoutFont(*this);
    createMenus();
    createControls();
    arrangeFocusOrder();
    m_logic = std::make_unique<desk::MainFormLogic>(*this, m_services.window);
    connectHandlers();
    m_logic->load();
}

MainForm::~MainForm() {
    // The run ends before the dialogs and controls it reports to go.
    m_logic->close();
    // Both dialogs were given a reference to the logic, so they go before it does. A dialog that
    // is already deleted has left its QPointer null, and deleting null does nothing. Deleting
    // m_readPrompts still reports readPromptsClosed(), as m_logic is not yet reset.
    delete m_newFolder.data();
    delete m_readPrompts.data();
    m_logic.reset();
}

// Nearly every control is a direct child of the client area, so its coordinates count from there.
// The two group boxes are siblings of the controls drawn inside them, not their parents, which is
// why the stacking order is set further down.
void MainForm::createControls() {
    const TwipsScale& s = m_scale;
    // The menu bar sits above the client area, which keeps every control's place in it.
    auto* central = new QWidget(this);
    // The client area has a fixed size inside a central widget that can grow. Enlarging the window
    // therefore adds empty space and moves no control, while the minimum size set below keeps the
    // layout from being cut off.
    auto* client = new QWidget(central);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(s.size(10650, 6945));
    central->setMinimumSize(client->size());
    setCentralWidget(central);
    QWidget* c = client;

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

    auto* srcDrive = new DriveList(c);
    s.place(*srcDrive, "SrcDrive", 360, 480, 3015, 315);
    auto* srcFolder = new FolderList(c);
    s.place(*srcFolder, "SrcFolder", 360, 840, 3015, 2790);
    auto* srcFiles = new FileList(c);
    s.place(*srcFiles, "SrcFiles", 3480, 480, 2775, 2235);
    // This button is a child of frame1, so its place counts from the frame's corner at 120, 120.
    // Its left edge is 3360 + 120 = 3480, in line with SrcFiles, and its top is 2640 + 120 = 2760,
    // just under the list's lower edge at 480 + 2235 = 2715.
    auto* rpOpen = new QPushButton(QStringLiteral("Read prompts"), frame1);
    s.place(*rpOpen, "RPOpen", 3360, 2640, 2775, 495);
    auto* applyPrompts = new QCheckBox(QStringLiteral("Apply prompts"), c);
    s.place(*applyPrompts, "ApplyPrompts", 3480, 3360, 2775, 195);

    auto* targetDrive = new DriveList(c);
    s.place(*targetDrive, "TargetDrive", 6720, 480, 3495, 315);
    auto* targetFolder = new FolderList(c);
    s.place(*targetFolder, "TargetFolder", 6720, 840, 3495, 2340);
    auto* goToSrc = new QPushButton(QStringLiteral("Go to source folder"), c);
    s.place(*goToSrc, "GoToSrc", 6720, 3240, 1695, 375);
    auto* crNewFolder = new QPushButton(QStringLiteral("Create new folder"), c);
    s.place(*crNewFolder, "crNewFolder", 8640, 3240, 1575, 375);

    auto* ops = new QCheckBox(QStringLiteral("Check1"), c);
    s.place(*ops, "Ops", 240, 3840, 255, 255);
    auto* prefix = new QListWidget(c);
    s.place(*prefix, "Prefix", 240, 4200, 1215, 645);
    auto* btBefore = new QRadioButton(QStringLiteral("Before"), c);
    s.place(*btBefore, "btBefore", 1680, 4200, 855, 255);
    auto* btAfter = new QRadioButton(QStringLiteral("After"), c);
    s.place(*btAfter, "btAfter", 1680, 4560, 855, 255);
    auto* beforeAfter = new QButtonGroup(this);
    beforeAfter->addButton(btBefore);
    beforeAfter->addButton(btAfter);
    auto* outPutFormat = new QListWidget(c);
    s.place(*outPutFormat, "OutPutFormat", 2640, 3840, 1695, 1035);

    m_logBox = new QPlainTextEdit(c);
    s.place(*m_logBox, "LogBox", 4440, 3840, 6015, 3015);
    m_logBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Log lines are a record: typing may change them, but undo must not take them back.
    m_logBox->setUndoRedoEnabled(false);

    auto* line1 = new QFrame(c);
    line1->setObjectName(QStringLiteral("Line1"));
    // The line runs from 120 to 4320, so its width is the scaled difference of 4200. The height is
    // one real pixel at every scale.
    line1->setGeometry(s.x(120), s.y(5040), s.x(4320 - 120), 1);
    line1->setFrameShape(QFrame::HLine);
    line1->setFrameShadow(QFrame::Plain);

    auto* userName = new QLineEdit(c);
    s.place(*userName, "UserName", 960, 5160, 1575, 285);
    auto* logonType = new QListWidget(c);
    s.place(*logonType, "LogonType", 2640, 5160, 1695, 645);
    auto* passWord = new QLineEdit(c);
    s.place(*passWord, "PassWord", 960, 5640, 1575, 285);
    passWord->setEchoMode(QLineEdit::Password);
    // Character 42 is the asterisk, shown in place of the style's own password character.
    passWord->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    auto* lsCMS = new QComboBox(c);
    s.place(*lsCMS, "lsCMS", 960, 6000, 3375, 315);
    lsCMS->setEditable(true);
    // The user can type a system that is not in the list, and pressing Enter does not add it as a
    // new row.
    lsCMS->setInsertPolicy(QComboBox::NoInsert);
    auto* command1 = new QPushButton(QStringLiteral("Start creating reports"), c);
    s.place(*command1, "Command1", 120, 6360, 4215, 495);

    for (QListWidget* list : {prefix, outPutFormat, logonType})
        list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Each lower() call puts its widget beneath all its siblings, so the last one ends up at the
    // very bottom. The frames come after the labels for that reason: the other way round, they
    // would be stacked above the labels.
    for (QWidget* below : {static_cast<QWidget*>(label2), static_cast<QWidget*>(reportList),
                           static_cast<QWidget*>(label3), static_cast<QWidget*>(frame1),
                           static_cast<QWidget*>(frame2)})
        below->lower();

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("Progress"));
    // A range of 0 to 0 would make Qt show a moving busy bar, so the idle state is 0 of 1.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    auto* status = new QLabel(QStringLiteral("Ready"), this);
    status->setObjectName(QStringLiteral("Status"));
    statusBar()->addWidget(status, 1);
    statusBar()->addPermanentWidget(m_progress);
    statusBar()->setSizeGripEnabled(true);
    using C = desk::Control;
    // This table is the link between identifiers and widgets. A control left out of it cannot be
    // found by arrangeFocusOrder() or connectHandlers(). The menu actions are bound separately in
    // createMenus().
    const std::pair<C, QObject*> bound[] = {{C::SrcDrive, srcDrive},
                                            {C::SrcFolder, srcFolder},
                                            {C::SrcFiles, srcFiles},
                                            {C::RPOpen, rpOpen},
                                            {C::ApplyPrompts, applyPrompts},
                                            {C::TargetDrive, targetDrive},
                                            {C::TargetFolder, targetFolder},
                                            {C::GoToSrc, goToSrc},
                                            {C::crNewFolder, crNewFolder},
                                            {C::Ops, ops},
                                            {C::Prefix, prefix},
                                            {C::btBefore, btBefore},
                                            {C::btAfter, btAfter},
                                            {C::OutPutFormat, outPutFormat},
                                            {C::LogBox, m_logBox},
                                            {C::UserName, userName},
                                            {C::LogonType, logonType},
                                            {C::PassWord, passWord},
                                            {C::lsCMS, lsCMS},
                                            {C::Command1, command1},
                                            {C::Progress, m_progress},
                                            {C::Status, status}};
    for (const auto& [control, object] : bound)
        bind(control, object);
    resize(client->width(),
           menuBar()->sizeHint().height() + client->height() + statusBar()->sizeHint().height());
}

// m_logic does not exist yet when this runs. The handlers therefore capture this and dereference
// m_logic only when an action is triggered, unlike connectHandlers(), which captures the logic
// itself.
void MainForm::createMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* openJob = file->addAction(QStringLiteral("&Open job\u2026"), this,
                                       [this] { m_logic->OpenJob_Click(); });
    openJob->setShortcut(QKeySequence::Open);
    QAction* saveJob = file->addAction(QStringLiteral("&Save job as\u2026"), this,
                                       [this] { m_logic->SaveJob_Click(); });
    saveJob->setShortcut(QKeySequence::SaveAs);
    QMenu* run = menuBar()->addMenu(QStringLiteral("&Run"));
    QAction* runOptions = run->addAction(QStringLiteral("&Options\u2026"), this,
                                         [this] { m_logic->RunOptions_Click(); });
    bind(Control::OpenJob, openJob);
    bind(Control::SaveJob, saveJob);
    bind(Control::RunOptions, runOptions);
}

// Links the controls pairwise in the listed order: UserName to PassWord, PassWord to Command1, and
// so on, 19 links for 20 controls. Only identifiers bound to widgets belong in the list, since a
// menu action would cast to null.
void MainForm::arrangeFocusOrder() {
    using C = Control;
    QList<QWidget*> order;
    for (C control :
         {C::UserName,     C::PassWord,     C::Command1, C::SrcFolder,    C::SrcDrive,
          C::TargetFolder, C::TargetDrive,  C::SrcFiles, C::GoToSrc,      C::crNewFolder,
          C::LogonType,    C::Ops,          C::Prefix,   C::btBefore,     C::btAfter,
          C::LogBox,       C::OutPutFormat, C::RPOpen,   C::ApplyPrompts, C::lsCMS})
        order.append(qobject_cast<QWidget*>(widget(control)));
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    // The first entry, UserName, has the focus when the window opens.
    order.front()->setFocus();
}

void MainForm::connectHandlers() {
    using C = Control;
    desk::MainFormLogic& logic = *m_logic;
    // QAbstractButton is the common base of the push buttons and the Ops check box, so one lookup
    // serves both kinds.
    const auto button = [this](C control) {
        return qobject_cast<QAbstractButton*>(widget(control));
    };
    connect(button(C::Command1), &QAbstractButton::clicked, this,
            [&logic] { logic.Command1_Click(); });
    connect(button(C::Ops), &QAbstractButton::clicked, this, [&logic] { logic.Ops_Click(); });
    connect(button(C::GoToSrc), &QAbstractButton::clicked, this,
            [&logic] { logic.GoToSrc_Click(); });
    connect(button(C::crNewFolder), &QAbstractButton::clicked, this,
            [&logic] { logic.crNewFolder_Click(); });
    connect(button(C::RPOpen), &QAbstractButton::clicked, this, [&logic] { logic.RPOpen_Click(); });
    connect(m_logBox, &QPlainTextEdit::textChanged, this, &MainForm::LogBox_Change);

    // activated fires only when the user picks a row, even the current one. A drive selected by
    // code does not come back as a drive change.
    for (C drives : {C::SrcDrive, C::TargetDrive})
        connect(qobject_cast<QComboBox*>(widget(drives)), &QComboBox::activated, this,
                [&logic, drives](int) { logic.driveChanged(drives); });
    for (C folders : {C::SrcFolder, C::TargetFolder})
        connect(qobject_cast<FolderList*>(widget(folders)), &FolderList::rowOpened, this,
                [&logic, folders](int row) {
                    // A negative row has to be dropped before the cast, as -1 would turn into a
                    // huge index.
                    if (row >= 0)
                        logic.folderOpened(folders, static_cast<std::size_t>(row));
                });
    // Unlike activated, this signal also fires when code changes the selection, so choiceChanged()
    // can be called without a click.
    for (C list : {C::OutPutFormat, C::LogonType, C::Prefix})
        connect(qobject_cast<QListWidget*>(widget(list)), &QListWidget::itemSelectionChanged, this,
                [&logic, list] { logic.choiceChanged(list); });
}

// Inserts through a cursor of its own, so the text goes to the end wherever the user's caret or
// selection is. Line ends are unified first: "a\r\nb" becomes "a\nb\n", two lines in the box. The
// insertion raises textChanged, which leads to LogBox_Change().
void MainForm::appendLog(std::string_view line) {
    QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.append(QLatin1Char('\n'));
    QTextCursor end(m_logBox->document());
    end.movePosition(QTextCursor::End);
    end.insertText(text);
}

void MainForm::LogBox_Change() {
    const QTextCursor caret = m_logBox->textCursor();
    // The user has selected text or moved the caret away. Moving it to the end drops the selection
    // and scrolls at once, and later appends then carry the caret along.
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
            // The flag is cleared before scrolling, so the next append can queue a new call. With
            // 100 lines added in one turn, the first queues this call and the other 99 return
            // early. A plain bool is enough because both sides run on the window's thread.
            m_scrollPending = false;
            m_logBox->ensureCursorVisible();
        },
        Qt::QueuedConnection);
}

// The range is set before the value because QProgressBar ignores a value outside its range. With a
// total of 0 the range becomes 0 to 1 and the text is hidden, which avoids the busy bar. Qt
// replaces %p, %v and %m in the text with the percentage, value and maximum.
void MainForm::setProgress(int done, int total, const std::string& text) {
    m_progress->setRange(0, std::max(total, 1));
    m_progress->setValue(done);
    m_progress->setFormat(QString::fromStdString(text));
    m_progress->setTextVisible(total > 0);
}

// The work is queued even when the caller is already on the window's thread, so post() returns
// before it runs.
void MainForm::post(std::function<void()> work) {
    // Queued to this object: Qt drops what is still queued when the window goes.
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

// Keeps one dialog at a time. Closing it deletes it and clears the QPointer, so a later call
// builds a new one, while a call with the dialog open only brings it to the front.
void MainForm::showNewFolder() {
    if (!m_newFolder) {
        m_newFolder = new NewFolder(*m_logic, m_services.window.messages);
        m_newFolder->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_newFolder->show();
    m_newFolder->raise();
    m_newFolder->activateWindow();
}

void MainForm::showReadPrompts(const std::vector<std::string>& names) {
    m_readPrompts = new ReadPrompts(m_logic->promptTable(), *m_logic, m_services.window.messages,
                                    m_services.window.promptReader);
    m_readPrompts->setAttribute(Qt::WA_DeleteOnClose);
    // Closing the window deletes it, and this reports the end to the logic. The check matters
    // during destruction, when m_logic may already be reset.
    connect(m_readPrompts, &QObject::destroyed, this, [this] {
        if (m_logic)
            m_logic->readPromptsClosed();
    });
    m_readPrompts->addPrompts(names);
    m_readPrompts->showAtItsPlace();
}

void MainForm::raiseReadPrompts() {
    if (!m_readPrompts)
        return;
    m_readPrompts->raise();
    m_readPrompts->activateWindow();
}

// close() leaves the deletion to the event loop. If the loop does not run again, the destructor
// deletes the dialogs itself.
void MainForm::closeDialogs() {
    if (m_newFolder)
        m_newFolder->close();
    if (m_readPrompts)
        m_readPrompts->close();
}

// Blocks until the dialog is finished. The empty result tells a cancel apart from an accept with
// unchanged options.
std::optional<desk::RunOptions> MainForm::editRunOptions(const desk::RunOptions& current) {
    RunOptionsDialog dialog(current, this);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.options();
}

// Paths reach the logic as UTF-8, and an empty path stays an empty string.
std::string MainForm::chooseJobToOpen() {
    return m_services.jobFiles.openPath().toUtf8().toStdString();
}

std::string MainForm::chooseJobToSave() {
    return m_services.jobFiles.savePath().toUtf8().toStdString();
}

// closeWindow() ends up here too. The logic is closed before the event is accepted, and the close
// is not refused. The destructor calls close() again, so the logic must accept a second call.
void MainForm::closeEvent(QCloseEvent* event) {
    m_logic->close();
    event->accept();
}

} // namespace vantrel::ui
