#include "UiWorld.h"

#include "ui/FolderList.h"
#include "ui/NewFolder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace vantrel;
using namespace vantrel::uitest;

namespace {

// Opens the dialog from the main window and types a name into it.
QWidget* openDialog(ui::MainForm& window, const QString& name = {}) {
    control<QPushButton>(window, "crNewFolder")->click();
    QWidget* dialog = topLevel("NewFolder");
    if (dialog && !name.isNull())
        control<QLineEdit>(*dialog, "NewDir")->setText(name);
    return dialog;
}

void pressCreate(QWidget& dialog) {
    control<QPushButton>(dialog, "btOK")->click();
}

} // namespace

class NewFolderTest : public QObject {
    Q_OBJECT
private slots:
    void anEmptyNameDoesNothing() {
        UiWorld world;
        auto window = world.makeWindow();
        QWidget* dialog = openDialog(*window);
        QVERIFY(dialog);
        QCOMPARE(control<QLineEdit>(*dialog, "NewDir")->text(), QString());
        pressCreate(*dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(world.messages.shown.isEmpty());
        QCOMPARE(QDir(world.driveA).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(openDialog(*window), dialog); // one instance, brought to the front
        control<QLineEdit>(*dialog, "NewDir")->setText("2024 exports");
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY(dialog->grab().save(QStringLiteral(VANTREL_UI_OUTPUT_DIR "/newfolder.png")));
        control<QLineEdit>(*dialog, "NewDir")->clear();
    }

    void aFreshNameBecomesTheTarget() {
        struct Case {
            const char* name;
            const char* opened; // relative to driveA
        };
        const Case cases[] = {{"fresh", "fresh"}, {"   ", "   "}, {"made/inner", "made/inner"}};
        for (const Case& c : cases) {
            UiWorld world;
            world.addFolder(world.driveA + "/made");
            auto window = world.makeWindow();
            QPointer<QWidget> dialog = openDialog(*window, c.name);
            pressCreate(*dialog);
            const QString created = world.driveA + "/" + c.opened;
            QVERIFY2(QFileInfo(created).isDir(), c.name);
            QCOMPARE(window->targetFolderList().path(), created);
            QTRY_VERIFY(dialog.isNull());
            QVERIFY(world.messages.shown.isEmpty());
        }
    }

    void aFailureShowsWhyAndKeepsTheDialog() {
        struct Case {
            const char* name;
            const char* reason;
        };
        const Case cases[] = {{"taken", "File exists"},
                              {"nowhere/inner", "No such file or directory"}};
        for (const Case& c : cases) {
            UiWorld world;
            world.addFolder(world.driveA + "/taken");
            auto window = world.makeWindow();
            QWidget* dialog = openDialog(*window, c.name);
            pressCreate(*dialog);
            QCOMPARE(world.messages.shown, QStringList("Cannot create folder \"" + world.driveA +
                                                       "/" + c.name + "\": " + c.reason));
            QVERIFY(dialog->isVisible());
            QCOMPARE(control<QLineEdit>(*dialog, "NewDir")->text(), c.name);
            QCOMPARE(window->targetFolderList().path(), world.driveA);
        }
    }

    void theCloseBoxCreatesNothing() {
        UiWorld world;
        auto window = world.makeWindow();
        QPointer<QWidget> dialog = openDialog(*window, "never");
        dialog->close();
        QTRY_VERIFY(dialog.isNull());
        QVERIFY(!QFileInfo::exists(world.driveA + "/never"));
        QWidget* again = openDialog(*window);
        QCOMPARE(control<QLineEdit>(*again, "NewDir")->text(), QString());
    }

    void theTargetOfTheMomentIsUsed() {
        UiWorld world;
        auto window = world.makeWindow();
        QWidget* dialog = openDialog(*window, "later");
        window->targetFolderList().setPath(world.driveB);
        pressCreate(*dialog);
        QVERIFY(QFileInfo(world.driveB + "/later").isDir());
        QCOMPARE(window->targetFolderList().path(), world.driveB + "/later");
    }
};

QTEST_MAIN(NewFolderTest)
#include "NewFolderTest.moc"
