/*
 * Runs one whole job through the main window, with the embedded engine reading the example reports
 * and writing real PDF files. The window is built from the local factory, the system clock and the
 * system connection folder, while UiWorld supplies the process list, message recorder, prompt
 * reader and job-file chooser. The test sets the target folder, logon, format and two reports,
 * clicks the start button, waits for runFinished, then judges the run by its log, its files and
 * the absence of messages.
 */
#include "UiWorld.h"

#include "batch/SystemClock.h"
#include "env/SystemConnectionFolder.h"
#include "reportapp/local/LocalApplicationFactory.h"
#include "ui/FileList.h"
#include "ui/FolderList.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace vantrel;
using namespace vantrel::uitest;

// The window over the embedded engine and the example reports, as a user runs it.
class ExamplesTest : public QObject {
    Q_OBJECT
private slots:
    void aJobOverTheExamplesExportsTheSelectedReports() {
        const QString examples = QStringLiteral(VANTREL_SOURCE_DIR "/examples");
        UiWorld world;
        // The factory, connections and clock are declared before the window, so they are destroyed
        // after it.
        reportapp::local::LocalApplicationFactory factory((examples + "/profile").toStdString());
        env::SystemConnectionFolder connections;
        batch::SystemClock clock;
        const QString target = world.addFolder(world.root.filePath("exports"));
        ui::MainForm window({{factory,
                              world.processes,
                              connections,
                              world.messages,
                              *world.promptReader,
                              clock,
                              {"/"},
                              (examples + "/reports").toStdString(),
                              std::nullopt,
                              {}},
                             world.jobFiles});
        QVERIFY(window.logic().openTargetFolder(target.toStdString()));
        auto* cms = control<QComboBox>(window, "lsCMS");
        QCOMPARE(cms->count(), 2);
        cms->setCurrentIndex(cms->findText("DemoCMS"));
        control<QLineEdit>(window, "UserName")->setText("demo");
        control<QLineEdit>(window, "PassWord")->setText("demo");
        // Row 1 is PDF, as the file names checked after the run show.
        control<QListWidget>(window, "OutPutFormat")->setCurrentRow(1);
        auto* files = control<ui::FileList>(window, "SrcFiles");
        QCOMPARE(files->count(), 5);
        for (const char* name : {"Regional Sales.rep", "Sales by Region.rep"})
            files->findItems(name, Qt::MatchExactly).front()->setSelected(true);

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Attached before the click so that the end of the job cannot slip past; wait() runs the
        // event loop for up to 30 s.
        QSignalSpy finished(&window, &ui::MainForm::runFinished);
        control<QPushButton>(window, "Command1")->click();
        QVERIFY(finished.wait(30000));

        const QStringList lines = logLines(window);
        QVERIFY2(!lines.join('\n').contains("Error"), qPrintable(lines.join('\n')));
        // QFileInfo gives size 0 for a missing file, so one check covers both a missing and an
        // empty export.
        QVERIFY(QFileInfo(target + "/Regional Sales.pdf").size() > 0);
        QVERIFY(QFileInfo(target + "/Sales by Region.pdf").size() > 0);
        QVERIFY(world.messages.shown.isEmpty());
        QVERIFY(window.grab().save(QStringLiteral(VANTREL_UI_OUTPUT_DIR "/screenshot-main.png")));
    }
};

QTEST_MAIN(ExamplesTest)
#include "ExamplesTest.moc"
