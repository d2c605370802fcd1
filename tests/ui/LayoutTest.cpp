/*
 * Compares the main window and two dialogs with tables of their controls, and checks window flags,
 * fixed sizes, starting focus and the plain message box. A table row gives a control's place in
 * twips; checkTable() converts it with the window's own TwipsScale and compares it with the real
 * geometry. The tab numbers of the rows are sorted into an expected order, which is then held
 * against Qt's focus chain. At 96 dpi a pixel is 15 twips, which links the tables to the pixel
 * values written out in some tests.
 */
#include "UiWorld.h"

#include "ui/FolderList.h"
#include "ui/MessageBoxes.h"
#include "ui/NewFolder.h"
#include "ui/ReadPrompts.h"
#include "ui/TwipsScale.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QtTest>

using namespace vantrel;
using namespace vantrel::uitest;

namespace {

// One row of a window's control table; tab -1 for controls that take no focus.
struct ControlRow {
    const char* name;
    const char* kind; // the Qt class the control is, or derives from
    // Null means the caption is not checked, as for lists and combo boxes; "" means the control
    // must be empty.
    const char* caption;
    // In twips and relative to the control's parent, as QWidget::geometry() is. RPOpen sits inside
    // Frame1, so its left of 3360 lies 3360 + 120 = 3480 twips from the edge of the widget that
    // holds the frame.
    int left, top, width, height;
    // Numbers must be unique within a table, because they become map keys and a repeated one would
    // replace the earlier control. Gaps do no harm, since just the order counts.
    int tab;
};

// By tab number the focus runs from UserName (0) to PassWord (1), Command1 (2), SrcFolder (5) and
// SrcDrive (6), so the order of the rows is not the order of the focus.
const ControlRow kMainForm[] = {
    {"Frame1", "QGroupBox", "Source", 120, 120, 6255, 3615, -1},
    {"Label2", "QLabel", "Read reports from this folder", 360, 360, 3495, 375, -1},
    {"SrcDrive", "vantrel::ui::DriveList", nullptr, 360, 480, 3015, 315, 6},
    {"SrcFolder", "vantrel::ui::FolderList", nullptr, 360, 840, 3015, 2790, 5},
    {"ReportList", "QLabel", "Select reports to run", 3960, 360, 2175, 375, -1},
    {"SrcFiles", "vantrel::ui::FileList", nullptr, 3480, 480, 2775, 2235, 10},
    {"RPOpen", "QPushButton", "Read prompts", 3360, 2640, 2775, 495, 24},
    {"ApplyPrompts", "QCheckBox", "Apply prompts", 3480, 3360, 2775, 195, 25},
    {"Frame2", "QGroupBox", "Target", 6480, 120, 3975, 3615, -1},
    {"TargetDrive", "vantrel::ui::DriveList", nullptr, 6720, 480, 3495, 315, 8},
    {"TargetFolder", "vantrel::ui::FolderList", nullptr, 6720, 840, 3495, 2340, 7},
    {"GoToSrc", "QPushButton", "Go to source folder", 6720, 3240, 1695, 375, 12},
    {"crNewFolder", "QPushButton", "Create new folder", 8640, 3240, 1575, 375, 13},
    {"Ops", "QCheckBox", "Check1", 240, 3840, 255, 255, 17},
    {"Label3", "QLabel", "Additional text to filename", 600, 3840, 1935, 255, -1},
    {"Prefix", "QListWidget", nullptr, 240, 4200, 1215, 645, 19},
    {"btBefore", "QRadioButton", "Before", 1680, 4200, 855, 255, 20},
    {"btAfter", "QRadioButton", "After", 1680, 4560, 855, 255, 21},
    {"OutPutFormat", "QListWidget", nullptr, 2640, 3840, 1695, 1035, 23},
    {"LogBox", "QPlainTextEdit", "", 4440, 3840, 6015, 3015, 22},
    {"UserNameCap", "QLabel", "Username:", 120, 5160, 855, 255, -1},
    {"UserName", "QLineEdit", "", 960, 5160, 1575, 285, 0},
    {"LogonType", "QListWidget", nullptr, 2640, 5160, 1695, 645, 16},
    {"Label1", "QLabel", "Password:", 120, 5640, 855, 255, -1},
    {"PassWord", "QLineEdit", "", 960, 5640, 1575, 285, 1},
    {"Label4", "QLabel", "CMS", 120, 6000, 855, 375, -1},
    {"lsCMS", "QComboBox", nullptr, 960, 6000, 3375, 315, 26},
    {"Command1", "QPushButton", "Start creating reports", 120, 6360, 4215, 495, 2},
};

const ControlRow kNewFolder[] = {
    {"NewDir", "QLineEdit", "", 120, 120, 3615, 375, 0},
    {"btOK", "QPushButton", "Create", 1200, 720, 1575, 495, 1},
};

// OKButton has the lowest tab number, so the walk in checkTable() starts there and then goes to
// Promptlist.
const ControlRow kReadPrompts[] = {
    {"Label1", "QLabel", "Available prompts", 120, 120, 5415, 255, -1},
    {"Promptlist", "QListWidget", nullptr, 120, 360, 5415, 2595, 2},
    {"Label2", "QLabel", "Set prompt value", 5640, 120, 2655, 255, -1},
    {"PromptValue", "QLineEdit", "Text1", 5640, 360, 2775, 285, 3},
    {"SetVal", "QPushButton", "Set", 5640, 720, 2775, 375, 4},
    {"OKButton", "QPushButton", "OK", 7200, 2520, 1215, 375, 1},
    {"PromptLogon", "QPushButton", "Logon...", 5640, 2520, 1455, 375, 5},
};

// The classes asked for do not derive from one another, so the order of the casts does not matter.
// Other widgets give a null string; list and combo box rows have a null caption and never get
// here.
QString captionOf(const QWidget& widget) {
    if (auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return button->text();
    if (auto* label = qobject_cast<const QLabel*>(&widget))
        return label->text();
    if (auto* frame = qobject_cast<const QGroupBox*>(&widget))
        return frame->title();
    if (auto* edit = qobject_cast<const QLineEdit*>(&widget))
        return edit->text();
    if (auto* text = qobject_cast<const QPlainTextEdit*>(&widget))
        return text->toPlainText();
    return {};
}

// Checks every row's kind, caption and place, and that the focus chain visits the
// focusable controls in the order of their tab numbers.
template <std::size_t N> void checkTable(const QWidget& window, const ControlRow (&rows)[N]) {
    // Taken from the window under test, so the same table fits whatever resolution it is drawn at.
    const ui::TwipsScale scale = ui::TwipsScale::of(window);
    std::map<int, QWidget*> byTab;
    for (const ControlRow& row : rows) {
        auto* widget = control<QWidget>(window, row.name);
        // A failing check leaves just this function, so the calling test still runs its remaining
        // lines.
        QVERIFY2(widget, row.name);
        QVERIFY2(widget->inherits(row.kind), row.name);
        if (row.caption)
            QCOMPARE(captionOf(*widget), QString::fromUtf8(row.caption));
        // For LogBox at 96 dpi, 4440, 3840, 6015 and 3015 twips become 296, 256, 401 and 201
        // pixels.
        QCOMPARE(widget->geometry(), scale.rect(row.left, row.top, row.width, row.height));
        if (row.tab >= 0) {
            QVERIFY2(widget->focusPolicy() & Qt::TabFocus, row.name);
            byTab[row.tab] = widget;
        } else {
            QVERIFY2(!(widget->focusPolicy() & Qt::TabFocus), row.name);
        }
    }
    QStringList expected;
    for (const auto& [tab, widget] : byTab)
        expected.append(widget->objectName());
    QStringList visited;
    // Needs at least one row with a tab number; the map is sorted, so this is the control with the
    // lowest.
    QWidget* first = byTab.begin()->second;
    QWidget* at = first;
    // The focus chain is a ring that also holds labels, frames and inner widgets, so names are
    // collected for the table's controls alone. The walk ends back at the first control. The limit
    // of one name more than expected stops it if the ring never comes back there, and the longer
    // list then fails the comparison.
    do {
        if (std::find_if(byTab.begin(), byTab.end(),
                         [at](const auto& entry) { return entry.second == at; }) != byTab.end())
            visited.append(at->objectName());
        at = at->nextInFocusChain();
    } while (at != first && visited.size() < expected.size() + 1);
    QCOMPARE(visited, expected);
}

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT
private slots:
    void layoutIsDrawnAt96Dpi() {
        UiWorld world;
        auto window = world.makeWindow();
        // The pixel values below hold at this resolution, so it is checked first to make a failure
        // on another display plain.
        QCOMPARE(window->logicalDpiX(), 96);
        QCOMPARE(control<QWidget>(*window, "client")->size(), QSize(710, 463));
        QCOMPARE(control<QWidget>(*window, "LogBox")->geometry(), QRect(296, 256, 401, 201));
        // Line1 has no row in the table, so its place is checked here.
        QCOMPARE(control<QWidget>(*window, "Line1")->geometry(), QRect(8, 336, 280, 1));
    }

    void mainWindowFollowsItsTable() {
        UiWorld world;
        auto window = world.makeWindow();
        QCOMPARE(window->windowTitle(), QStringLiteral("Vantrel"));
        checkTable(*window, kMainForm);
        const auto flags = window->windowFlags();
        // Without CustomizeWindowHint the window keeps the default title bar buttons, so the
        // minimize and maximize flags have to be present just when the hints are customized.
        QVERIFY(flags & Qt::WindowMinMaxButtonsHint || !(flags & Qt::CustomizeWindowHint));
        QVERIFY(control<QWidget>(*window, "RPOpen")->parentWidget() ==
                control<QWidget>(*window, "Frame1"));

        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Focus arrives some time after the window is shown, so the check is repeated until it
        // holds. UserName has tab number 0.
        QTRY_COMPARE(QApplication::focusWidget(), control<QWidget>(*window, "UserName"));
        const QRect logBox = control<QWidget>(*window, "LogBox")->geometry();
        window->resize(window->width() + 200, window->height() + 150);
        // The window was as wide as the client area before, so the difference must now be the 200
        // pixels added. The wait gives the window system time to resize, and the checks after it
        // show that the controls neither moved nor grew.
        QTRY_COMPARE(window->width(), control<QWidget>(*window, "client")->width() + 200);
        QCOMPARE(control<QWidget>(*window, "client")->pos(), QPoint(0, 0));
        QCOMPARE(control<QWidget>(*window, "LogBox")->geometry(), logBox);
    }

    void messageBoxesShowOnlyTheTextAndOk() {
        QString title, text;
        QMessageBox::StandardButtons buttons;
        // Starts as something other than the expected NoIcon, so the last comparison can pass only
        // if the lambda really read the box.
        QMessageBox::Icon icon = QMessageBox::Warning;
        // Queued before showMessage(), which blocks until the box closes; the lambda runs inside
        // the box's event loop, copies what it shows and accepts it.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            buttons = box->standardButtons();
            icon = box->icon();
            box->accept();
        });
        ui::MessageBoxes().showMessage("Error while reading CMS keys");
        QCOMPARE(title, "Vantrel");
        QCOMPARE(text, "Error while reading CMS keys");
        QCOMPARE(buttons, QMessageBox::Ok);
        QCOMPARE(icon, QMessageBox::NoIcon);
    }

    void newFolderFollowsItsTable() {
        UiWorld world;
        auto window = world.makeWindow();
        ui::NewFolder dialog(window->logic(), world.messages);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Create new folder"));
        QCOMPARE(dialog.size(), ui::TwipsScale::of(dialog).size(3990, 1335));
        // Equal minimum and maximum sizes are what keep the user from resizing the dialog. At 96
        // dpi it is 3990 / 15 = 266 by 1335 / 15 = 89 pixels.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMinMaxButtonsHint));
        QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        checkTable(dialog, kNewFolder);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_COMPARE(QApplication::focusWidget(), control<QWidget>(dialog, "NewDir"));
    }

    void promptDialogFollowsItsTable() {
        UiWorld world;
        auto window = world.makeWindow();
        // Works on the prompt table and logic of the window, so the window is declared first and
        // outlives the dialog.
        ui::ReadPrompts dialog(window->logic().promptTable(), window->logic(), world.messages,
                               *world.promptReader);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Dialog Caption"));
        QCOMPARE(dialog.size(), ui::TwipsScale::of(dialog).size(8565, 3060));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMinMaxButtonsHint));
        QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        checkTable(dialog, kReadPrompts);
        dialog.showAtItsPlace();
        // Checked before waiting for exposure, so the position must be in force as soon as
        // showAtItsPlace() returns.
        QCOMPARE(dialog.pos(), QPoint(184, 250));
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_COMPARE(QApplication::focusWidget(), control<QWidget>(dialog, "OKButton"));
    }
};

QTEST_MAIN(LayoutTest)
#include "LayoutTest.moc"
