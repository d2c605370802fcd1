#include "UiWorld.h"

#include "ui/DriveList.h"
#include "ui/FileList.h"
#include "ui/FolderList.h"

#include <QtTest>

using namespace vantrel;
using namespace vantrel::uitest;

namespace {

int rowOf(const ui::FolderList& list, const QString& path) {
    for (int row = 0; row < list.count(); ++row)
        if (list.pathAt(row) == path)
            return row;
    return -1;
}

// Lists lay their items out lazily, so let that happen before asking where a row is.
QPoint centreOf(const QListWidget& list, int row) {
    QCoreApplication::processEvents();
    return list.visualItemRect(list.item(row)).center();
}

} // namespace

class ListsTest : public QObject {
    Q_OBJECT
private slots:
    void theFileListMatchesAndSortsWithoutRegardToCase() {
        UiWorld world;
        for (const char* name : {"b.REP", "A.rep", "c.Rep", "notes.txt", "x.rep.bak", "rep"})
            world.addReport(world.driveA, name);
        world.addFolder(world.driveA + "/folder.rep");
        ui::FileList files;
        QVERIFY(files.setPath(world.driveA));
        QCOMPARE(files.count(), 3);
        QCOMPARE(files.name(0), "A.rep");
        QCOMPARE(files.name(1), "b.REP");
        QCOMPARE(files.name(2), "c.Rep");
        QCOMPARE(files.selectionMode(), QAbstractItemView::ExtendedSelection);
        files.item(0)->setSelected(true);
        files.item(2)->setSelected(true);
        QVERIFY(files.selected(0) && !files.selected(1) && files.selected(2));
        QVERIFY(!files.selected(3));
        QCOMPARE(files.name(3), QString());
    }

    void theFolderListShowsTheChainAndTheSubfolders() {
        UiWorld world;
        const QString here = world.addFolder(world.driveA + "/reports");
        world.addFolder(here + "/zeta");
        world.addFolder(here + "/Alpha");
        world.addFolder(here + "/beta");
        world.addFolder(here + "/.hidden");
        ui::FolderList list;
        QSignalSpy changes(&list, &ui::FolderList::pathChanged);
        QVERIFY(list.setPath(here));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(list.pathAt(0), "/");
        const int current = rowOf(list, here);
        QVERIFY(current > 0);
        QCOMPARE(list.pathAt(current - 1), world.driveA);
        QCOMPARE(list.item(current)->text(), "reports");
        QCOMPARE(list.count(), current + 4);
        QCOMPARE(list.item(current + 1)->text(), "Alpha");
        QCOMPARE(list.item(current + 2)->text(), "beta");
        QCOMPARE(list.item(current + 3)->text(), "zeta");
        QVERIFY(list.setPath(here + "/"));
        QCOMPARE(changes.size(), 1); // the same folder again is no new path
    }

    void aFolderThatCannotBeOpenedKeepsThePreviousPath() {
        UiWorld world;
        ui::FolderList list;
        QVERIFY(list.setPath(world.driveA));
        QSignalSpy failures(&list, &ui::FolderList::openFailed);
        QSignalSpy changes(&list, &ui::FolderList::pathChanged);
        QVERIFY(!list.setPath(world.driveA + "/missing"));
        QCOMPARE(failures.size(), 1);
        QCOMPARE(failures[0][0].toString(),
                 "Cannot open folder \"" + world.driveA + "/missing\": No such file or directory");
        QVERIFY(!list.setPath(world.addReport(world.driveA, "file.rep")));
        QCOMPARE(list.path(), world.driveA);
        QCOMPARE(changes.size(), 0);
    }

    void doubleClickOpensAndRefreshesTheReports() {
        UiWorld world;
        const QString sub = world.addFolder(world.driveA + "/sub");
        world.addReport(world.driveA, "top.rep");
        world.addReport(sub, "inner.rep");
        auto window = world.makeWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto* folders = control<ui::FolderList>(*window, "SrcFolder");
        auto* files = control<ui::FileList>(*window, "SrcFiles");
        files->item(0)->setSelected(true);

        const int row = rowOf(*folders, sub);
        QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, centreOf(*folders, row));
        QCOMPARE(folders->path(), world.driveA);
        QCOMPARE(folders->currentRow(), row);
        QVERIFY(files->selected(0));

        QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {}, centreOf(*folders, row));
        QCOMPARE(folders->path(), sub);
        QCOMPARE(files->path(), sub);
        QCOMPARE(files->count(), 1);
        QCOMPARE(files->name(0), "inner.rep");
        QVERIFY(!files->selected(0));
        QCOMPARE(window->sourceFolder(), sub.toStdString());

        const int up = rowOf(*folders, world.driveA);
        QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, centreOf(*folders, up));
        QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {}, centreOf(*folders, up));
        QCOMPARE(files->name(0), "top.rep");

        // The target list's highlight alone does not move the target.
        auto* target = control<ui::FolderList>(*window, "TargetFolder");
        const int targetRow = rowOf(*target, sub);
        QTest::mouseClick(target->viewport(), Qt::LeftButton, {}, centreOf(*target, targetRow));
        QCOMPARE(window->targetFolder(), world.driveA.toStdString());
        QTest::mouseDClick(target->viewport(), Qt::LeftButton, {}, centreOf(*target, targetRow));
        QCOMPARE(window->targetFolder(), sub.toStdString());
        QCOMPARE(folders->path(), world.driveA);
    }

    void theDriveListSelectsTheDriveOfTheCurrentFolder() {
        UiWorld world;
        const QString deep = world.addFolder(world.driveB + "/x/y");
        ui::DriveList drives({"/", world.driveA, world.driveB}, deep);
        QCOMPARE(drives.drive(), world.driveB);
        QCOMPARE(drives.currentFolderOn(world.driveB), deep);
        QCOMPARE(drives.currentFolderOn(world.driveA), world.driveA);
        QCOMPARE(drives.driveOf("/elsewhere"), "/");
        QCOMPARE(drives.driveOf(world.driveA + "x"), "/");
        QStringList system = ui::DriveList::systemDrives();
        QCOMPARE(system.front(), "/");
        QCOMPARE(system.removeDuplicates(), 0);
        for (const QString& drive : system)
            QVERIFY2(QFileInfo(drive).isDir(), qPrintable(drive));
    }
};

QTEST_MAIN(ListsTest)
#include "ListsTest.moc"
