/*
 * Takes a scripted report through the prompt dialog and saves pictures of what appears. The report
 * is selected in the main window, RPOpen starts the reading, and the dialog is grabbed once a
 * prompt is picked and given a value; the logon dialog opened from it is grabbed next and then
 * rejected.
 */
#include "UiWorld.h"

#include "ui/FileList.h"
#include "ui/ReadPrompts.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace vantrel;
using namespace vantrel::uitest;

namespace {

// The given names become variables flagged true, and one flagged false follows them, so the
// document holds both kinds.
support::ScriptedDocument withPrompts(const char* name, std::vector<const char*> prompts) {
    support::ScriptedDocument document{name, {}};
    for (const char* prompt : prompts)
        document.variables.push_back({prompt, "", true});
    document.variables.push_back({"Not a prompt", "", false});
    return document;
}

// A name must already be in the list: front() on an empty result is undefined.
void select(ui::MainForm& window, const QStringList& names) {
    auto* files = control<ui::FileList>(window, "SrcFiles");
    files->clearSelection();
    for (const QString& name : names)
        files->findItems(name, Qt::MatchExactly).front()->setSelected(true);
}

// Presses "Read prompts" and waits for the dialog to show after its reading.
QWidget* readPrompts(ui::MainForm& window) {
    control<QPushButton>(window, "RPOpen")->click();
    QWidget* dialog = nullptr;
    // On failure the QTRY_VERIFY and QVERIFY macros return without a value, which a function
    // returning a pointer cannot do, so a void lambda takes that return. After a timeout the
    // result is still null.
    [&] {
        QTRY_VERIFY((dialog = topLevel("ReadPrompts")) != nullptr);
        QVERIFY(!window.logic().busy());
    }();
    return dialog;
}

void pick(QWidget& dialog, const QString& name) {
    auto* list = control<QListWidget>(dialog, "Promptlist");
    QListWidgetItem* item = list->findItems(name, Qt::MatchExactly).front();
    // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to the
    // list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

} // namespace

class ReadPromptsTest : public QObject {
    Q_OBJECT
private slots:
    void rendersTheDialog() {
        UiWorld world;
        world.addReport(world.driveA, "a.rep", withPrompts("A", {"Enter region:", "Year"}));
        auto window = world.makeWindow();
        control<QListWidget>(*window, "LogonType")->setCurrentRow(1);
        select(*window, {"a.rep"});
        QWidget* dialog = readPrompts(*window);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        pick(*dialog, "Enter region:");
        control<QLineEdit>(*dialog, "PromptValue")->setText("North");
        QVERIFY(dialog->grab().save(QStringLiteral(VANTREL_UI_OUTPUT_DIR "/readprompts.png")));

        control<QPushButton>(*dialog, "PromptLogon")->click();
        auto* logon = dialog->findChild<QDialog*>("PromptLogonDialog");
        QVERIFY(QTest::qWaitForWindowExposed(logon));
        QVERIFY(logon->grab().save(QStringLiteral(VANTREL_UI_OUTPUT_DIR "/promptlogon.png")));
        logon->reject();
    }
};

QTEST_MAIN(ReadPromptsTest)
#include "ReadPromptsTest.moc"
