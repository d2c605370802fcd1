/*
 * Drives the new-folder dialog through a real main window: a test presses crNewFolder, types a
 * name, then presses btOK or closes the dialog. The outcome is read from the disk, the window's
 * logic and the recorded messages, all set up by a UiWorld that each test makes for itself.
 */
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
    // A null name leaves the field untouched, so a caller can read the text the dialog opens with.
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
    // The dialog's button and close box reach its logic; the logic's cases are its own tests'.
    void aFreshNameBecomesTheTarget() {
        UiWorld world;
        auto window = world.makeWindow();
        QPointer<QWidget> dialog = openDialog(*window, "fresh");
        pressCreate(*dialog);
        const QString created = world.driveA + "/fresh";
        QVERIFY(QFileInfo(created).isDir());
        QCOMPARE(QString::fromStdString(window->logic().targetFolder()), created);
        // Polling runs the event loop until the QPointer turns null, which also covers a deferred
        // deletion.
        QTRY_VERIFY(dialog.isNull());
        QVERIFY(world.messages.shown.isEmpty());
    }

    void theCloseBoxCreatesNothing() {
        UiWorld world;
        auto window = world.makeWindow();
        QPointer<QWidget> dialog = openDialog(*window, "never");
        dialog->close();
        QTRY_VERIFY(dialog.isNull());
        QVERIFY(!QFileInfo::exists(world.driveA + "/never"));
        // Opened again without a name, the dialog must not still hold "never".
        QWidget* again = openDialog(*window);
        QCOMPARE(control<QLineEdit>(*again, "NewDir")->text(), QString());
    }
};

QTEST_MAIN(NewFolderTest)
#include "NewFolderTest.moc"
