#include "UiWorld.h"

#include "batch/GeneralDateText.h"
#include "ui/DriveList.h"
#include "ui/FileList.h"
#include "ui/FolderList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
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

QString selectedText(const QListWidget& list) {
    const auto items = list.selectedItems();
    return items.isEmpty() ? QString() : items.front()->text();
}

QStringList entries(const QListWidget& list) {
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names.append(list.item(i)->text());
    return names;
}

void selectEntries(ui::FileList& files, const QStringList& names) {
    for (const QString& name : names)
        files.findItems(name, Qt::MatchExactly).front()->setSelected(true);
}

void chooseDrive(ui::DriveList& drives, const QString& drive) {
    const int index = drives.findText(drive);
    QVERIFY(index >= 0);
    drives.setCurrentIndex(index);
    emit drives.activated(index);
}

QString dateText() {
    return QString::fromStdString(batch::GeneralDateText({2008, 3, 1, 9, 30, 0}));
}

// A standalone job over a.rep and b.rep, both selected, held at the opening of a.rep.
struct HeldJob {
    HeldJob() {
        world.addReport(world.driveA, "a.rep", {"A", {}});
        world.addReport(world.driveA, "b.rep", {"B", {}});
        window = world.makeWindow();
        control<QListWidget>(*window, "LogonType")->setCurrentRow(1);
        selectEntries(*control<ui::FileList>(*window, "SrcFiles"), {"a.rep", "b.rep"});
    }
    // Starts the job and waits for the worker to reach the first report.
    bool start() {
        control<QPushButton>(*window, "Command1")->click();
        return QTest::qWaitFor([this] { return gate.reached(); }, 10000);
    }

    UiWorld world;
    OpenGate gate{world.scripted};
    std::unique_ptr<ui::MainForm> window;
};

} // namespace

class MainFormTest : public QObject {
    Q_OBJECT
private slots:
    void startsWithTheDefaults() {
        UiWorld world;
        world.addReport(world.driveA, "Sales.rep");
        auto window = world.makeWindow();

        QCOMPARE(selectedText(*control<QListWidget>(*window, "LogonType")), "Universe");
        QCOMPARE(entries(*control<QListWidget>(*window, "LogonType")),
                 QStringList({"Universe", "FreehandSQL"}));
        QCOMPARE(selectedText(*control<QListWidget>(*window, "OutPutFormat")), "Excel");
        QCOMPARE(entries(*control<QListWidget>(*window, "OutPutFormat")),
                 QStringList({"Excel", "PDF", "RTF", "TXT"}));
        auto* prefix = control<QListWidget>(*window, "Prefix");
        QCOMPARE(entries(*prefix), QStringList({"Date", "DateTime"}));
        QCOMPARE(selectedText(*prefix), QString());
        QVERIFY(!prefix->isEnabled());
        for (const char* name : {"btBefore", "btAfter"}) {
            QVERIFY(!control<QRadioButton>(*window, name)->isEnabled());
            QVERIFY(!control<QRadioButton>(*window, name)->isChecked());
        }
        QVERIFY(!control<QCheckBox>(*window, "Ops")->isChecked());
        QVERIFY(!control<QCheckBox>(*window, "ApplyPrompts")->isChecked());

        auto* cms = control<QComboBox>(*window, "lsCMS");
        QCOMPARE(cms->count(), 2);
        QCOMPARE(cms->itemText(0), "Prod");
        QCOMPARE(cms->itemText(1), "Test");
        QCOMPARE(cms->currentText(), QString());

        QCOMPARE(control<ui::FolderList>(*window, "SrcFolder")->path(), world.driveA);
        QCOMPARE(control<ui::FolderList>(*window, "TargetFolder")->path(), world.driveA);
        QCOMPARE(control<ui::DriveList>(*window, "SrcDrive")->drive(), world.driveA);
        QCOMPARE(control<ui::DriveList>(*window, "TargetDrive")->drive(), world.driveA);
        auto* files = control<ui::FileList>(*window, "SrcFiles");
        QCOMPARE(entries(*files), QStringList({"Sales.rep"}));
        QVERIFY(!files->selected(0));
        QVERIFY(logLines(*window).isEmpty());
        QVERIFY(world.messages.shown.isEmpty());
        QCOMPARE(window->logonType(), "Universe");
        QCOMPARE(window->affixKind(), "");

        auto* password = control<QLineEdit>(*window, "PassWord");
        password->setText("pa55");
        QCOMPARE(password->displayText(), "****");
        QCOMPARE(window->password(), "pa55");
    }

    void opsEnablesAndResetsTheAffix() {
        UiWorld world;
        auto window = world.makeWindow();
        auto* ops = control<QCheckBox>(*window, "Ops");
        auto* prefix = control<QListWidget>(*window, "Prefix");
        auto* before = control<QRadioButton>(*window, "btBefore");
        auto* after = control<QRadioButton>(*window, "btAfter");

        ops->click();
        QVERIFY(prefix->isEnabled() && before->isEnabled() && after->isEnabled());
        QVERIFY(before->isChecked() && !after->isChecked());
        QCOMPARE(selectedText(*prefix), "Date");

        prefix->setCurrentRow(1);
        after->click();
        QVERIFY(!before->isChecked());
        ops->click();
        QVERIFY(!prefix->isEnabled() && !before->isEnabled() && !after->isEnabled());
        QCOMPARE(selectedText(*prefix), "DateTime");
        QVERIFY(after->isChecked());
        QCOMPARE(window->affixKind(), "DateTime");
        QVERIFY(window->affixAfter() && !window->affixOn());

        ops->click();
        QCOMPARE(selectedText(*prefix), "Date");
        QVERIFY(before->isChecked() && !after->isChecked());
        QVERIFY(window->affixOn() && !window->affixAfter());
    }

    void goToSourceLeavesTheTargetDrive() {
        UiWorld world;
        world.addReport(world.driveA, "a.rep");
        world.addReport(world.driveB, "b.rep");
        auto window = world.makeWindow();
        auto* files = control<ui::FileList>(*window, "SrcFiles");
        selectEntries(*files, {"a.rep"});

        chooseDrive(*control<ui::DriveList>(*window, "SrcDrive"), world.driveB);
        QCOMPARE(control<ui::FolderList>(*window, "SrcFolder")->path(), world.driveB);
        QCOMPARE(files->path(), world.driveB);
        QCOMPARE(entries(*files), QStringList({"b.rep"}));
        QVERIFY(!files->selected(0));

        control<QPushButton>(*window, "GoToSrc")->click();
        QCOMPARE(control<ui::FolderList>(*window, "TargetFolder")->path(), world.driveB);
        QCOMPARE(control<ui::DriveList>(*window, "TargetDrive")->drive(), world.driveA);
        QCOMPARE(window->targetFolder(), world.driveB.toStdString());
        QCOMPARE(control<ui::FolderList>(*window, "SrcFolder")->path(), world.driveB);

        chooseDrive(*control<ui::DriveList>(*window, "TargetDrive"), world.driveB);
        chooseDrive(*control<ui::DriveList>(*window, "TargetDrive"), world.driveA);
        QCOMPARE(control<ui::FolderList>(*window, "TargetFolder")->path(), world.driveA);
    }

    void aDriveThatCannotBeOpenedKeepsThePreviousOne() {
        UiWorld world;
        auto window = world.makeWindow();
        QVERIFY(QDir(world.driveB).removeRecursively());
        chooseDrive(*control<ui::DriveList>(*window, "SrcDrive"), world.driveB);
        QCOMPARE(world.messages.shown.size(), 1);
        QVERIFY(
            world.messages.shown[0].startsWith("Cannot open folder \"" + world.driveB + "\": "));
        QCOMPARE(control<ui::DriveList>(*window, "SrcDrive")->drive(), world.driveA);
        QCOMPARE(control<ui::FolderList>(*window, "SrcFolder")->path(), world.driveA);
    }

    void aJobRunsOnAWorkerAndLogsInOrder() {
        UiWorld world;
        const QString sales = world.addReport(world.driveA, "Sales.rep", {"Sales", {}});
        const QString stock = world.addReport(world.driveA, "stock.rep", {"Stock", {}});
        world.addReport(world.driveA, "Unused.rep", {"Unused", {}});
        world.processes.processes = {{"busobj.exe", 42, "1000"}};
        auto window = world.makeWindow();
        control<QLineEdit>(*window, "UserName")->setText("ann");
        control<QLineEdit>(*window, "PassWord")->setText("secret");
        control<QComboBox>(*window, "lsCMS")->setEditText("Typed CMS");
        control<QListWidget>(*window, "OutPutFormat")->setCurrentRow(3);
        selectEntries(*control<ui::FileList>(*window, "SrcFiles"), {"Sales.rep", "stock.rep"});
        QSignalSpy finished(window.get(), &ui::MainForm::runFinished);

        control<QPushButton>(*window, "Command1")->click();
        QVERIFY(window->busy());
        QVERIFY(finished.wait(10000));

        const QString target = world.driveA + "/";
        QCOMPARE(logLines(*window),
                 QStringList({"Job started at" + dateText(), "Universe login",
                              "Logging to Typed CMS", "Login ok", "Processing: Sales.rep",
                              "Open report file", "Refreshing report", "Calling export routine",
                              "Saving to " + target + "Sales.txt", "Processing: stock.rep",
                              "Open report file", "Refreshing report", "Calling export routine",
                              "Saving to " + target + "Stock.txt", "Closing Business Objects",
                              "Job finished at" + dateText()}));
        const auto logOn = world.scripted.callsOf({"LogOn"});
        QCOMPARE(logOn.size(), 1u);
        QCOMPARE(logOn[0].args, (std::vector<std::string>{"ann", "secret", "Typed CMS", "secWinAD",
                                                          "True", "False"}));
        QCOMPARE(world.scripted.callsOf({"OpenDocument"}).size(), 2u);
        QCOMPARE(world.scripted.callsOf({"OpenDocument"})[1].args[0], stock.toStdString());
        QCOMPARE(world.processes.ended, std::vector<std::uint64_t>{42});
        auto* progress = control<QProgressBar>(*window, "Progress");
        QCOMPARE(progress->value(), 2);
        QCOMPARE(progress->maximum(), 2);
        QCOMPARE(progress->text(), "2 of 2 reports");
        QVERIFY(QRegularExpression("^Exported 2 of 2 reports, 0 failed, in \\d+ s$")
                    .match(control<QLabel>(*window, "Status")->text())
                    .hasMatch());
        QCOMPARE(control<QPushButton>(*window, "Command1")->text(), "Start creating reports");
        QVERIFY(control<ui::FileList>(*window, "SrcFiles")->isEnabled());
        Q_UNUSED(sales);
    }

    void aRunningJobCanBeStoppedAfterTheCurrentReport() {
        HeldJob job;
        auto& window = job.window;
        QSignalSpy finished(window.get(), &ui::MainForm::runFinished);
        auto* command = control<QPushButton>(*window, "Command1");

        QVERIFY(job.start());
        QTRY_VERIFY(logLines(*window).contains("Processing: a.rep"));
        QCOMPARE(command->text(), "Stop after this report");
        QCOMPARE(control<QLabel>(*window, "Status")->text(), "Creating reports");
        for (const char* name :
             {"SrcFiles", "SrcFolder", "UserName", "PassWord", "LogonType", "lsCMS", "OutPutFormat",
              "RPOpen", "crNewFolder", "Ops", "TargetFolder", "ApplyPrompts"})
            QVERIFY2(!control<QWidget>(*window, name)->isEnabled(), name);
        QVERIFY(control<QWidget>(*window, "LogBox")->isEnabled());
        QCOMPARE(control<QProgressBar>(*window, "Progress")->maximum(), 2);

        command->click();
        QCOMPARE(command->text(), "Stopping after this report");
        QVERIFY(!command->isEnabled());
        job.gate.open();
        QVERIFY(finished.wait(10000));

        const QStringList lines = logLines(*window);
        QVERIFY(!lines.contains("Processing: b.rep"));
        QCOMPARE(lines.mid(lines.size() - 2),
                 QStringList({"Closing Business Objects", "Job finished at" + dateText()}));
        QCOMPARE(command->text(), "Start creating reports");
        QVERIFY(QRegularExpression("^Exported 1 of 2 reports, 0 failed, 1 not run, in \\d+ s$")
                    .match(control<QLabel>(*window, "Status")->text())
                    .hasMatch());
        QVERIFY(command->isEnabled());
        QVERIFY(control<QWidget>(*window, "SrcFiles")->isEnabled());
        QVERIFY(!control<QWidget>(*window, "Prefix")->isEnabled());
    }

    void closingTheWindowDuringAJobWaitsForTheCurrentReport() {
        HeldJob job;
        job.window->show();
        QVERIFY(job.start());
        std::thread later([&job] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            job.gate.open();
        });
        job.window->close();
        later.join();
        job.window.reset();
        QCOMPARE(job.world.scripted.callsOf({"OpenDocument"}).size(), 1u);
    }

    void theSettingsOfAJobAreTakenWhenItStarts() {
        HeldJob job;
        QSignalSpy finished(job.window.get(), &ui::MainForm::runFinished);
        QVERIFY(job.start());
        // The field changes while the run holds; the run keeps what it started with.
        control<QListWidget>(*job.window, "OutPutFormat")->setCurrentRow(1);
        job.gate.open();
        QVERIFY(finished.wait(10000));
        QCOMPARE(job.world.scripted.callsOf({"ExportAsExcel"}).size(), 2u);
        QVERIFY(job.world.scripted.callsOf({"ExportPdf"}).empty());
    }

    void theLogBoxKeepsTheCaretAtTheEnd() {
        UiWorld world;
        auto window = world.makeWindow();
        auto* box = control<QPlainTextEdit>(*window, "LogBox");
        window->AddToLog("first");
        window->AddToLog("");
        window->AddToLog("two\r\nlines");
        QCOMPARE(box->toPlainText(), "first\n\ntwo\nlines\n");
        QCOMPARE(box->textCursor().position(), box->document()->characterCount() - 1);
        QVERIFY(!box->textCursor().hasSelection());

        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        box->setFocus();
        QTextCursor middle = box->textCursor();
        middle.setPosition(2);
        box->setTextCursor(middle);
        QTest::keyClicks(box, "xy");
        QCOMPARE(box->toPlainText(), "fixrst\n\ntwo\nlines\ny");
        QCOMPARE(box->textCursor().position(), box->document()->characterCount() - 1);
        window->AddToLog("after typing");
        QCOMPARE(logLines(*window).back(), "yafter typing");

        for (int i = 0; i < 200; ++i)
            window->AddToLog("line " + std::to_string(i));
        QScrollBar* bar = box->verticalScrollBar();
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
        const QImage image = window->grab().toImage();
        QVERIFY(!image.isNull());
        QVERIFY(image.save(QStringLiteral(VANTREL_UI_OUTPUT_DIR "/mainform.png")));
    }
};

QTEST_MAIN(MainFormTest)
#include "MainFormTest.moc"
