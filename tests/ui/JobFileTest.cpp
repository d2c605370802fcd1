/*
 * Checks that a job file carries the window's settings there and back, that a job the window
 * refuses leaves it unchanged, and that a timed-out report is logged and counted. The tests put
 * paths into world.jobFiles, then fire the menu actions that save to or open from them.
 * settingsOf() turns a window into a list of text lines, so two windows, or one window before and
 * after, compare with a single QCOMPARE. The run options live in a modal dialog, so
 * withRunOptions() queues its work on a timer before the dialog blocks the caller.
 */
#include "UiWorld.h"

#include "jobfile/JobFile.h"
#include "ui/DriveList.h"
#include "ui/FileList.h"
#include "ui/FolderList.h"
#include "ui/RunOptionsDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <semaphore>

using namespace vantrel;
using namespace vantrel::uitest;

namespace {

// The action is looked up by object name and must exist, as the result is used at once.
void trigger(ui::MainForm& window, const char* action) {
    window.findChild<QAction*>(QString::fromLatin1(action))->trigger();
}

// Opens "Run options…", lets edit work on the dialog, then accepts it (or cancels it when
// edit answers false).
void withRunOptions(ui::MainForm& window, const std::function<bool(QDialog&)>& edit) {
    // QVERIFY inside the lambda leaves just the lambda, so this flag is how the outer function
    // learns that the dialog really came up.
    bool seen = false;
    // Queued before the action is triggered: the dialog runs its own event loop inside trigger(),
    // and the timer fires there, when the dialog is the active modal widget. Queued afterwards, it
    // would come too late to close the dialog. The captures by reference hold because trigger()
    // returns after the dialog has closed.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ui::RunOptionsDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        seen = true;
        if (edit(*dialog))
            dialog->accept();
        else
            dialog->reject();
    });
    trigger(window, "RunOptions");
    QVERIFY(seen);
}

// The timeout is in seconds: 90 entered here is read back from the job file as 90000 ms. Answering
// true accepts the dialog, so the values are kept.
void setRunOptions(ui::MainForm& window, double timeout, int retries) {
    withRunOptions(window, [&](QDialog& dialog) {
        control<QDoubleSpinBox>(dialog, "ReportTimeout")->setValue(timeout);
        control<QSpinBox>(dialog, "Retries")->setValue(retries);
        return true;
    });
}

// Every setting a job file carries, as the window shows it, one line each.
QStringList settingsOf(ui::MainForm& window) {
    const auto text = [](const std::string& value) { return QString::fromStdString(value); };
    // The order of the lines is fixed because the lists are compared position by position. The
    // password has no line here, so tests check it on its own.
    QStringList lines{
        "source " + text(window.sourceFolder()),
        "drive " + control<ui::DriveList>(window, "SrcDrive")->drive(),
        "target " + text(window.targetFolder()),
        "target drive " + control<ui::DriveList>(window, "TargetDrive")->drive(),
        "format " + text(window.outputFormat()),
        "logon " + text(window.logonType()),
        "user " + text(window.userName()),
        "cms " + text(window.cmsText()),
        QStringLiteral("affix %1 %2 after %3")
            .arg(window.affixOn())
            .arg(text(window.affixKind()))
            .arg(window.affixAfter()),
        QStringLiteral("affix enabled %1").arg(control<QListWidget>(window, "Prefix")->isEnabled()),
        QStringLiteral("apply prompts %1").arg(window.applyPrompts())};
    for (std::size_t i = 0; i < window.entryCount(); ++i)
        lines.append(QStringLiteral("entry %1 %2")
                         .arg(text(window.entryName(i)))
                         .arg(window.entrySelected(i)));
    // Goes by the used count, so a prompt that was preset but not saved shows up as a missing
    // line.
    for (std::size_t i = 0; i < window.promptTable().usedCount(); ++i) {
        const prompts::PromptEntry entry = window.promptTable().entry(i);
        lines.append(QString::fromStdString("prompt " + entry.Name + "=" + entry.Value));
    }
    // The timeout and retries are read from the dialog's own fields. Answering false cancels it,
    // so taking a snapshot changes no setting.
    withRunOptions(window, [&](QDialog& dialog) {
        lines.append(QStringLiteral("timeout %1 retries %2")
                         .arg(control<QDoubleSpinBox>(dialog, "ReportTimeout")->value())
                         .arg(control<QSpinBox>(dialog, "Retries")->value()));
        return false;
    });
    return lines;
}

// Each name must be listed already, since front() needs a match; open the source folder first.
void selectEntries(ui::FileList& files, const QStringList& names) {
    for (const QString& name : names)
        files.findItems(name, Qt::MatchExactly).front()->setSelected(true);
}

// A file that cannot be opened gives a null string instead of failing the test.
QString readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// Each test, and each data row, builds its own UiWorld, so settings, messages and files do not
// carry over from one to the next.
class JobFileTest : public QObject {
    Q_OBJECT
private slots:
    void theMenuBarLeavesTheClientAreaAlone() {
        UiWorld world;
        auto window = world.makeWindow();
        QMenuBar* menu = window->menuBar();
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions()[0]->text(), "&File");
        QCOMPARE(menu->actions()[1]->text(), "&Run");
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(menu->isVisible());
        // Both rectangles are in window coordinates, so the central widget has to start below the
        // last pixel row of the menu bar. The client area is its child and keeps its own origin,
        // whatever the menu's height.
        QVERIFY(window->centralWidget()->geometry().top() > menu->geometry().bottom());
        QCOMPARE(control<QWidget>(*window, "client")->parentWidget(), window->centralWidget());
    }

    void aSavedJobOpensIntoAFreshWindowWithEverySetting() {
        UiWorld world;
        for (const char* name : {"a.rep", "b.rep", "c.rep"})
            world.addReport(world.driveB, name);
        const QString target = world.addFolder(world.driveB + "/out");
        auto first = world.makeWindow();
        first->promptTable().preset("Enter region:", "North");
        first->promptTable().preset("Year", "2008");
        control<ui::DriveList>(*first, "SrcDrive")->setDrive(world.driveB);
        // The source folder is opened before the entries are selected: a.rep and c.rep lie on
        // driveB and are listed once that folder is open. b.rep stays unselected, so the job has
        // to carry a partial selection.
        control<ui::FolderList>(*first, "SrcFolder")->setPath(world.driveB);
        selectEntries(*control<ui::FileList>(*first, "SrcFiles"), {"a.rep", "c.rep"});
        control<ui::DriveList>(*first, "TargetDrive")->setDrive(world.driveB);
        control<ui::FolderList>(*first, "TargetFolder")->setPath(target);
        control<QListWidget>(*first, "OutPutFormat")->setCurrentRow(1);
        control<QListWidget>(*first, "LogonType")->setCurrentRow(1);
        control<QLineEdit>(*first, "UserName")->setText("ann");
        control<QLineEdit>(*first, "PassWord")->setText("s3cret-word");
        control<QComboBox>(*first, "lsCMS")->setEditText("Typed CMS");
        // The check boxes and the radio button are clicked rather than set, because setChecked()
        // does not emit the clicked signal that a user's click does.
        control<QCheckBox>(*first, "Ops")->click();
        control<QListWidget>(*first, "Prefix")->setCurrentRow(1);
        control<QRadioButton>(*first, "btAfter")->click();
        control<QCheckBox>(*first, "ApplyPrompts")->click();
        setRunOptions(*first, 90, 3);

        world.jobFiles.toSave = world.root.filePath("nightly.toml");
        trigger(*first, "SaveJob");
        const QString saved = readAll(world.jobFiles.toSave);
        // Reads the file with the parser itself, apart from any window: 90 s in the dialog must be
        // 90000 ms in the job.
        QCOMPARE(jobfile::JobFile::read(world.jobFiles.toSave.toStdString()).reportTimeout,
                 std::chrono::milliseconds(90000));
        // Neither the typed password, of which a leading part is enough to match, nor a key with
        // that word in it may reach the file. The whole file is printed on failure.
        QVERIFY2(!saved.contains("s3cret") && !saved.contains("password"), qPrintable(saved));

        auto second = world.makeWindow();
        world.jobFiles.toOpen = world.jobFiles.toSave;
        trigger(*second, "OpenJob");
        QCOMPARE(settingsOf(*second), settingsOf(*first));
        // Two windows that had both lost the selection would still be equal, so one selected entry
        // is checked by its text: name, then 1 for selected.
        QVERIFY(settingsOf(*second).contains("entry c.rep 1"));
        QCOMPARE(second->password(), "");
        QVERIFY(logLines(*second).isEmpty());
        QVERIFY(world.messages.shown.isEmpty());

        // Opening sets every control from the job: the defaults for what the file lacks.
        QFile partial(world.root.filePath("partial.toml"));
        // Closed again before the job is opened, so that the text has left the buffer.
        QVERIFY(partial.open(QIODevice::WriteOnly));
        partial.write("format = \"txt\"\nretries = 1\nengine = \"local\"\n"
                      "password-file = \"/etc/vantrel/pw\"\nmin-temp-free = \"2G\"\n");
        partial.close();
        world.jobFiles.toOpen = partial.fileName();
        trigger(*second, "OpenJob");
        const QStringList opened = settingsOf(*second);
        // The format and the retries come from the file, the other values from the defaults.
        // contains() matches a whole line, so "user " holds when the name is empty, and ann from
        // the job opened before would fail it.
        for (const char* line : {"format TXT", "logon Universe", "user ", "cms ", "apply prompts 0",
                                 "timeout 0 retries 1"})
            QVERIFY2(opened.contains(line), qPrintable(line + ("\n" + opened.join('\n'))));
        // An entry line ends in its selection flag, so an empty result means that no listed report
        // is left unselected when the job names none.
        QVERIFY(opened.filter(QRegularExpression("^entry .* 0$")).isEmpty());
        // Saving it again keeps the settings the window has no control for.
        trigger(*second, "SaveJob");
        const batch::JobSpec resaved = jobfile::JobFile::read(world.jobFiles.toSave.toStdString());
        QVERIFY(resaved.engine == reportapp::Engine::Local);
        QVERIFY(resaved.passwordSource == batch::PasswordSource::File);
        QCOMPARE(resaved.passwordFile, std::string("/etc/vantrel/pw"));
        // "2G" counts in powers of two: 2 << 30 is 2147483648 bytes. The 64-bit operand keeps the
        // shift from overflowing an int.
        QCOMPARE(resaved.resultStore.minTempFree, std::uint64_t{2} << 30);
    }

    // Qt Test calls this first and then runs the test of the same name once for each row. The
    // message column holds a fragment that the shown text must contain. The rows with content
    // begin with a valid user line, so a job applied in part would turn the user from bob into ann
    // and be noticed.
    void aJobTheWindowCannotTakeShowsWhyAndChangesNothing_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("message");
        // The column counts from 1 and points at the value: "password" takes columns 1 to 8, the
        // equals sign is in column 10 and the opening quote in column 12.
        QTest::newRow("password") << "user = \"ann\"\npassword = \"x\"\n"
                                  << "line 2, column 12: key \"password\" would store a password";
        QTest::newRow("malformed") << "user = \"ann\"\nformat = \n"
                                   << "line 2";
        QTest::newRow("unknown report") << "user = \"ann\"\nreport = [\"gone.rep\"]\n"
                                        << "\"gone.rep\" is no report of the source folder";
        QTest::newRow("missing target") << "user = \"ann\"\ntarget = \"/no/such/folder\"\n"
                                        << "the target folder \"/no/such/folder\" does not exist";
        // A null string, unlike an empty one, tells the test to write no file at all.
        QTest::newRow("missing file") << QString() << "does not exist or cannot be read";
    }
    void aJobTheWindowCannotTakeShowsWhyAndChangesNothing() {
        QFETCH(QString, content);
        QFETCH(QString, message);
        UiWorld world;
        world.addReport(world.driveA, "a.rep");
        auto window = world.makeWindow();
        control<QLineEdit>(*window, "UserName")->setText("bob");
        const QStringList before = settingsOf(*window);
        world.jobFiles.toOpen = world.root.filePath("job.toml");
        // The file object ends with this block, which flushes and closes the file before the
        // action reads it.
        if (!content.isNull()) {
            QFile file(world.jobFiles.toOpen);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content.toUtf8());
        }

        trigger(*window, "OpenJob");
        // One refusal gives exactly one message, and that message names both the reason and the
        // job file.
        QCOMPARE(world.messages.shown.size(), 1);
        QVERIFY2(world.messages.shown[0].contains(message), qPrintable(world.messages.shown[0]));
        QVERIFY(world.messages.shown[0].contains(world.jobFiles.toOpen));
        QCOMPARE(settingsOf(*window), before);
    }

    void aTimedOutReportShowsInTheLogAndTheSummary() {
        UiWorld world;
        world.addReport(world.driveA, "a.rep", {"A", {}});
        world.addReport(world.driveA, "b.rep", {"B", {}});
        world.processes.processes = {{"busobj.exe", 42, "1000"}};
        // The first refresh hangs until the report application's process is ended.
        std::counting_semaphore<100> ended{0};
        std::atomic<int> refreshes = 0;
        world.scripted.beforeCall = [&](const support::ScriptedCall& call) {
            // The operation is compared first, so the counter moves on refreshes alone: a.rep sees
            // 0 and waits, b.rep sees 1 and passes. The counter is atomic because the calls can
            // come from the job's worker.
            if (call.operation == "RefreshDocument" && refreshes++ == 0)
                (void)ended.try_acquire_for(std::chrono::seconds(10));
        };
        world.processes.onEnd = [&](const env::ProcessInfo&) { ended.release(); };
        auto window = world.makeWindow();
        control<QListWidget>(*window, "LogonType")->setCurrentRow(1);
        selectEntries(*control<ui::FileList>(*window, "SrcFiles"), {"a.rep", "b.rep"});
        // One second and no retries, so the first timeout already counts as the failure of a.rep.
        setRunOptions(*window, 1, 0);
        QSignalSpy finished(window.get(), &ui::MainForm::runFinished);

        control<QPushButton>(*window, "Command1")->click();
        QVERIFY(finished.wait(20000));

        const QStringList lines = logLines(*window);
        // indexOf() gives -1 when the line is absent, which the check for more than 0 catches. The
        // error line must follow directly.
        const auto timedOut = lines.indexOf("Timed out after 1 s while refreshing");
        QVERIFY2(timedOut > 0, qPrintable(lines.join('\n')));
        QCOMPARE(lines[timedOut + 1], "Error while processing " + world.driveA + "/a.rep");
        // The job goes on after the timeout. The file is called B.xls after the scripted document
        // "B", not after b.rep.
        QVERIFY(lines.contains("Saving to " + world.driveA + "/B.xls"));
        const QString status = control<QLabel>(*window, "Status")->text();
        // The duration varies from run to run, so the seconds are matched as a pattern and the
        // counts exactly.
        QVERIFY2(QRegularExpression("^Exported 1 of 2 reports, 1 failed, in \\d+ s$")
                     .match(status)
                     .hasMatch(),
                 qPrintable(status));
    }
};

QTEST_MAIN(JobFileTest)
#include "JobFileTest.moc"
