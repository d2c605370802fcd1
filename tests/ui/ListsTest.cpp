/*
 * Sends real clicks and keys to the folder, file and drive lists and reads the outcome from the
 * window logic. The tests tell a highlighted row from an opened one by two signs: the logic's
 * current folder, and whether the report list was filled anew. Rows are found by the path in their
 * tooltip and clicked at their centre, which works once the window is shown and the list laid out.
 */
#include "UiWorld.h"

#include "ui/DriveList.h"
#include "ui/FileList.h"
#include "ui/FolderList.h"

#include <QComboBox>
#include <QtTest>

using namespace vantrel;
using namespace vantrel::uitest;

namespace {

// The row that stands for the folder; its tooltip is the folder's path.
int rowOf(const ui::FolderList& list, const QString& path) {
    // Gives -1 when no row has this path. Row 0 is a valid answer.
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->toolTip() == path)
            return row;
    return -1;
}

// Lists lay their items out lazily, so let that happen before asking where a row is.
QPoint centreOf(const QListWidget& list, int row) {
    QCoreApplication::processEvents();
    // The point is in viewport coordinates, so clicks must be sent to list.viewport() and not to
    // the list itself.
    return list.visualItemRect(list.item(row)).center();
}

QStringList names(const QListWidget& list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts.append(list.item(i)->text());
    return texts;
}

} // namespace

// How the lists hand the user's clicks and keys to the window logic; what the logic does
// with them is its own tests'.
class ListsTest : public QObject {
    Q_OBJECT
private slots:
    void aDoubleClickOrEnterOpensARowAndAClickOnlyHighlightsIt() {
        UiWorld world;
        const QString sub = world.addFolder(world.driveA + "/sub");
        world.addReport(world.driveA, "top.rep");
        world.addReport(sub, "inner.rep");
        auto window = world.makeWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto* folders = control<ui::FolderList>(*window, "SrcFolder");
        auto* files = control<ui::FileList>(*window, "SrcFiles");
        // This selection is the probe: it survives a mere highlight and is gone once the report
        // list is filled again.
        files->item(0)->setSelected(true);

        const int row = rowOf(*folders, sub);
        // Rules out both a missing row and the first one.
        QVERIFY(row > 0);
        QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, centreOf(*folders, row));
        QCOMPARE(QString::fromStdString(window->logic().sourceFolder()), world.driveA);
        QCOMPARE(folders->currentRow(), row);
        QVERIFY(files->item(0)->isSelected());

        QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {}, centreOf(*folders, row));
        QCOMPARE(QString::fromStdString(window->logic().sourceFolder()), sub);
        QCOMPARE(names(*files), QStringList{"inner.rep"});
        QVERIFY(!files->item(0)->isSelected());

        folders->setFocus();
        // Making the row current does not open it; the Return key does. Keys go to the list
        // itself, clicks to its viewport.
        folders->setCurrentRow(rowOf(*folders, world.driveA));
        QTest::keyClick(folders, Qt::Key_Return);
        QCOMPARE(QString::fromStdString(window->logic().sourceFolder()), world.driveA);
        QCOMPARE(names(*files), QStringList{"top.rep"});

        // The target list opens its own rows only.
        auto* target = control<ui::FolderList>(*window, "TargetFolder");
        const int targetRow = rowOf(*target, sub);
        QTest::mouseClick(target->viewport(), Qt::LeftButton, {}, centreOf(*target, targetRow));
        QCOMPARE(QString::fromStdString(window->logic().targetFolder()), world.driveA);
        QTest::mouseDClick(target->viewport(), Qt::LeftButton, {}, centreOf(*target, targetRow));
        QCOMPARE(QString::fromStdString(window->logic().targetFolder()), sub);
        // The source went back to driveA above, so opening sub as the target must leave it there.
        QCOMPARE(QString::fromStdString(window->logic().sourceFolder()), world.driveA);
    }

    void choosingADriveOpensIt() {
        UiWorld world;
        world.addReport(world.driveB, "b.rep");
        auto window = world.makeWindow();
        auto* drives = control<QComboBox>(*window, "SrcDrive");
        QCOMPARE(drives->currentText(), world.driveA);
        const int index = drives->findText(world.driveB);
        drives->setCurrentIndex(index);
        // setCurrentIndex() does not emit activated, which Qt keeps for a choice made by the user,
        // so the test emits it by hand.
        emit drives->activated(index);
        QCOMPARE(QString::fromStdString(window->logic().sourceFolder()), world.driveB);
        QCOMPARE(names(*control<ui::FileList>(*window, "SrcFiles")), QStringList{"b.rep"});
    }

    void theSystemDrivesAreFoldersEachOnce() {
        QStringList system = ui::DriveList::systemDrives();
        QCOMPARE(system.front(), "/");
        // removeDuplicates() returns how many entries it dropped, so 0 means that no drive was
        // listed twice.
        QCOMPARE(system.removeDuplicates(), 0);
        for (const QString& drive : system)
            QVERIFY2(QFileInfo(drive).isDir(), qPrintable(drive));
    }
};

QTEST_MAIN(ListsTest)
#include "ListsTest.moc"
