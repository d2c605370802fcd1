/*
 * Exercises the main window through its widgets: the menu, the run options, a whole job on the
 * worker, closing in mid-job, the log box and a rendered picture. The scripted application in
 * UiWorld records the calls made to it, so a test can compare what the user sees with what the
 * engine was asked to do. A job starts with a click on Command1 and ends with runFinished, which
 * the test awaits in the event loop. HeldJob stops a job at a known point with a gate, for the
 * case where the window closes while it runs.
 */
#include "UiWorld.h"

#include "batch/GeneralDateText.h"
#include "ui/FileList.h"
#include "ui/RunOptionsDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

#include <chrono>
#include <thread>

using namespace vantrel;
using namespace vantrel::uitest;

namespace {

// A null string when nothing is selected, so a cleared selection fails a comparison instead of
// crashing.
QString selectedText(const QListWidget& list) {
    const auto items = list.selectedItems();
    return items.isEmpty() ? QString() : items.front()->text();
}

// Each name has to be in the list already, because front() needs a match.
void selectEntries(ui::FileList& files, const QStringList& names) {
    for (const QString& name : names)
        files.findItems(name, Qt::MatchExactly).front()->setSelected(true);
}

// The expected log carries this one moment at both the start and the end of the job, so it relies
// on the world's clock standing still at 1 March 2008, 09:30:00.
QString dateText() {
    return QString::fromStdString(batch::GeneralDateText({2008, 3, 1, 9, 30, 0}));
}

// A standalone job over a.rep and b.rep, both selected, held at the opening of a.rep.
struct HeldJob {
    HeldJob() {
        // The reports are written before the window is made, so that its list shows them when the
        // entries are selected below.
        world.addReport(world.driveA, "a.rep", {"A", {}});
        world.addReport(world.driveA, "b.rep", {"B", {}});
        window = world.makeWindow();
        control<QListWidget>(*window, "LogonType")->setCurrentRow(1);
        selectEntries(*control<ui::FileList>(*window, "SrcFiles"), {"a.rep", "b.rep"});
    }
    // Starts the job and waits for the worker to reach the first report.
    bool start() {
        control<QPushButton>(*window, "Command1")->click();
        // The wait keeps the event loop running and gives up after 10 s, returning false. Callers
        // must check the result, as the job is not held before that.
        return QTest::qWaitFor([this] { return gate.reached(); }, 10000);
    }

    // The order matters: the gate is built on world.scripted, and members are destroyed in
    // reverse, so the window goes first while the gate and the world are still there for its
    // worker.
    UiWorld world;
    OpenGate gate{world.scripted};
    // A pointer, so that a test can destroy the window early and look at the recorded calls
    // afterwards.
    std::unique_ptr<ui::MainForm> window;
};

} // namespace

class MainFormTest : public QObject {
    Q_OBJECT
private slots:
    void theMenuBarLeavesTheClientAreaAlone() {
        UiWorld world;
        auto window = world.makeWindow();
        QMenuBar* menu = window->menuBar();
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions()[0]->text(), "&File");
        QCOMPARE(menu->actions()[1]->text(), "&Run");
        // Object names are how tests find and trigger the actions, so renaming one breaks them.
        for (const char* action : {"OpenJob", "SaveJob", "RunOptions"})
            QVERIFY2(window->findChild<QAction*>(action), action);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(menu->isVisible());
        QVERIFY(window->centralWidget()->geometry().top() > menu->geometry().bottom());
        QCOMPARE(control<QWidget>(*window, "client")->parentWidget(), window->centralWidget());
    }

    void theRunOptionsOfferTheTemplateTheBurstAndTheDateTokens() {
        desk::RunOptions current;
        current.nameTemplate = "{file}_{prev-month}";
        current.burstPrompt = "Enter region:";
        current.burstValues = "North,South";
        // The three options set above must appear in their fields, each in its own.
        ui::RunOptionsDialog dialog(current);
        QCOMPARE(control<QLineEdit>(dialog, "NameTemplate")->text(), "{file}_{prev-month}");
        QCOMPARE(control<QLineEdit>(dialog, "BurstPrompt")->text(), "Enter region:");
        QCOMPARE(control<QLineEdit>(dialog, "BurstValues")->text(), "North,South");
        const QString help = control<QLabel>(dialog, "DateTokenHelp")->text();
        for (const char* token : {"{today}", "{today-N}", "{prev-month-end}", "{prev-year}", "{{"})
            QVERIFY2(help.contains(token), token);

        control<QLineEdit>(dialog, "BurstValues")->setText("@/data/regions.txt");
        // The same edit is made to the original options, so the comparison shows that options()
        // returns the new text and leaves the other values as they were given.
        current.burstValues = "@/data/regions.txt";
        QVERIFY(dialog.options() == current);
    }

    // The one run through the window's own widgets; the logic's cases are its own tests'.
    void aJobRunsOnAWorkerAndLogsInOrder() {
        UiWorld world;
        const QString sales = world.addReport(world.driveA, "Sales.rep", {"Sales", {}});
        const QString stock = world.addReport(world.driveA, "stock.rep", {"Stock", {}});
        // Listed but never selected, so it must appear neither in the log nor among the opened
        // documents.
        world.addReport(world.driveA, "Unused.rep", {"Unused", {}});
        world.processes.processes = {{"busobj.exe", 42, "1000"}};
        auto window = world.makeWindow();
        control<QLineEdit>(*window, "UserName")->setText("ann");
        control<QLineEdit>(*window, "PassWord")->setText("secret");
        control<QComboBox>(*window, "lsCMS")->setEditText("Typed CMS");
        // A click picks an entry of a single-selection list; a Ctrl+click cannot clear it.
        auto* formats = control<QListWidget>(*window, "OutPutFormat");
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Taken after the window is exposed, as item positions are reliable once the list is laid
        // out. Row 3 is TXT.
        const QPoint txt = formats->visualItemRect(formats->item(3)).center();
        QTest::mouseClick(formats->viewport(), Qt::LeftButton, {}, txt);
        QTest::mouseClick(formats->viewport(), Qt::LeftButton, Qt::ControlModifier, txt);
        QCOMPARE(selectedText(*formats), "TXT");
        selectEntries(*control<ui::FileList>(*window, "SrcFiles"), {"Sales.rep", "stock.rep"});
        QSignalSpy finished(window.get(), &ui::MainForm::runFinished);

        control<QPushButton>(*window, "Command1")->click();
        // The click returns while the job is still running, so the spy had to be attached before
        // it.
        QVERIFY(window->logic().busy());
        QVERIFY(finished.wait(10000));

        const QString target = world.driveA + "/";
        // The whole log is compared, so an extra, missing or misplaced line fails. The reports run
        // in list order, and stock.rep is saved as Stock.txt after its document name.
        QCOMPARE(logLines(*window),
                 QStringList({"Job started at" + dateText(), "Universe login",
                              "Logging to Typed CMS", "Login ok", "Processing: Sales.rep",
                              "Open report file", "Refreshing report", "Calling export routine",
                              "Saving to " + target + "Sales.txt", "Processing: stock.rep",
                              "Open report file", "Refreshing report", "Calling export routine",
                              "Saving to " + target + "Stock.txt", "Closing Business Objects",
                              "Job finished at" + dateText()}));
        const auto logOn = world.scripted.callsOf({"LogOn"});
        // One logon serves both reports. It carries the typed user, password and CMS text.
        QCOMPARE(logOn.size(), 1u);
        QCOMPARE(logOn[0].args, (std::vector<std::string>{"ann", "secret", "Typed CMS", "secWinAD",
                                                          "True", "False"}));
        QCOMPARE(world.scripted.callsOf({"OpenDocument"}).size(), 2u);
        // Index 1 is the second document opened, so this confirms the order and that the full path
        // is passed.
        QCOMPARE(world.scripted.callsOf({"OpenDocument"})[1].args[0], stock.toStdString());
        // The listed process is ended once, by its number 42.
        QCOMPARE(world.processes.ended, std::vector<std::uint64_t>{42});
        auto* progress = control<QProgressBar>(*window, "Progress");
        // Progress counts reports, so two selected reports end at 2 of 2.
        QCOMPARE(progress->value(), 2);
        QCOMPARE(progress->maximum(), 2);
        QCOMPARE(progress->text(), "2 of 2 reports");
        QVERIFY(QRegularExpression("^Exported 2 of 2 reports, 0 failed, in \\d+ s$")
                    .match(control<QLabel>(*window, "Status")->text())
                    .hasMatch());
        // The button has its starting caption again and the list takes input, so another job can
        // be started.
        QCOMPARE(control<QPushButton>(*window, "Command1")->text(), "Start creating reports");
        QVERIFY(control<ui::FileList>(*window, "SrcFiles")->isEnabled());
        Q_UNUSED(sales);
    }

    void closingTheWindowDuringAJobWaitsForTheCurrentReport() {
        HeldJob job;
        job.window->show();
        // Checked before the thread exists: a failing QVERIFY returns at once, and destroying a
        // thread that was not joined would end the program.
        QVERIFY(job.start());
        // The gate is opened from a second thread because the main thread is inside close()
        // meanwhile. The pause gives close() time to begin while the report is still held.
        std::thread later([&job] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            job.gate.open();
        });
        job.window->close();
        // Joined before the job goes out of scope, since the thread uses it by reference.
        later.join();
        job.window.reset();
        // a.rep was opened and held; b.rep must never be opened. The count is taken after the
        // window is destroyed, when it can start no more work.
        QCOMPARE(job.world.scripted.callsOf({"OpenDocument"}).size(), 1u);
    }

    void theLogBoxKeepsTheCaretAtTheEnd() {
        UiWorld world;
        auto window = world.makeWindow();
        auto* box = control<QPlainTextEdit>(*window, "LogBox");
        window->AddToLog("first");
        window->AddToLog("");
        window->AddToLog("two\r\nlines");
        // Every call adds its text and a line end, so an empty text gives an empty line, and
        // "\r\n" becomes a single line break.
        QCOMPARE(box->toPlainText(), "first\n\ntwo\nlines\n");
        // characterCount() includes the closing paragraph mark, so the last caret position is one
        // less. The text here has 17 characters, the count is 18 and the caret stands at 17.
        QCOMPARE(box->textCursor().position(), box->document()->characterCount() - 1);
        QVERIFY(!box->textCursor().hasSelection());

        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        box->setFocus();
        QTextCursor middle = box->textCursor();
        middle.setPosition(2);
        box->setTextCursor(middle);
        QTest::keyClicks(box, "xy");
        // The caret was put at position 2, so x lands inside "first". The caret then jumps to the
        // end, which is why y lands after the last line break.
        QCOMPARE(box->toPlainText(), "fixrst\n\ntwo\nlines\ny");
        QCOMPARE(box->textCursor().position(), box->document()->characterCount() - 1);
        window->AddToLog("after typing");
        // The typed y left the last line open, so the next entry continues it instead of starting
        // a line of its own.
        QCOMPARE(logLines(*window).back(), "yafter typing");

        // Far more lines than the box can show, so it has to scroll to keep the caret in sight.
        for (int i = 0; i < 200; ++i)
            window->AddToLog("line " + std::to_string(i));
        QScrollBar* bar = box->verticalScrollBar();
        // Retried because scrolling may lag behind the text. A value above 0 proves that the box
        // scrolled at all.
        QTRY_VERIFY(bar->value() > 0 && box->viewport()->rect().contains(box->cursorRect()));
        QCOMPARE(box->textCursor().position(), box->document()->characterCount() - 1);
    }

    void rendersTheWindow() {
        UiWorld world;
        for (const char* name : {"Daily sales.rep", "Regions.rep", "Stock.rep"})
            world.addReport(world.driveA, name);
        world.addFolder(world.driveA + "/exports");
        auto window = world.makeWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        for (const char* line : {"Job started at01/03/2008 09:30:00", "Standalone mode", "Login ok",
                                 "Processing: Regions.rep"})
            window->AddToLog(line);
        // The picture is made for people to look at: the test checks that it could be drawn and
        // saved, not what it shows.
        const QImage image = window->grab().toImage();
        QVERIFY(!image.isNull());
        QVERIFY(image.save(QStringLiteral(VANTREL_UI_OUTPUT_DIR "/mainform.png")));
    }
};

QTEST_MAIN(MainFormTest)
#include "MainFormTest.moc"
