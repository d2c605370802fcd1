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

support::ScriptedDocument withPrompts(const char* name, std::vector<const char*> prompts) {
    support::ScriptedDocument document{name, {}};
    for (const char* prompt : prompts)
        document.variables.push_back({prompt, "", true});
    document.variables.push_back({"Not a prompt", "", false});
    return document;
}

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
    [&] {
        QTRY_VERIFY((dialog = topLevel("ReadPrompts")) != nullptr);
        QVERIFY(!window.busy());
    }();
    return dialog;
}

QStringList listed(const QWidget& dialog) {
    auto* list = control<QListWidget>(dialog, "Promptlist");
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names.append(list->item(i)->text());
    return names;
}

void pick(QWidget& dialog, const QString& name) {
    auto* list = control<QListWidget>(dialog, "Promptlist");
    QListWidgetItem* item = list->findItems(name, Qt::MatchExactly).front();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

void setValue(QWidget& dialog, const QString& value) {
    control<QLineEdit>(dialog, "PromptValue")->setText(value);
    control<QPushButton>(dialog, "SetVal")->click();
}

QStringList linesFrom(const ui::MainForm& window, qsizetype first) {
    return logLines(window).mid(first);
}

} // namespace

class ReadPromptsTest : public QObject {
    Q_OBJECT
private slots:
    void readsShowsAndSetsThePrompts() {
        UiWorld world;
        world.addReport(world.driveA, "a.rep", withPrompts("A", {"Region", "Year"}));
        world.addReport(world.driveA, "b.rep", withPrompts("B", {"Region", "Month"}));
        world.addReport(world.driveA, "c.rep", withPrompts("C", {"Never"}));
        auto window = world.makeWindow();
        control<QListWidget>(*window, "LogonType")->setCurrentRow(1);
        select(*window, {"a.rep", "b.rep"});

        QWidget* dialog = readPrompts(*window);
        QCOMPARE(listed(*dialog), QStringList({"Region", "Year", "Month"}));
        QCOMPARE(control<QLineEdit>(*dialog, "PromptValue")->text(), "Text1");
        QCOMPARE(logLines(*window),
                 QStringList({"Standalone mode", "Login ok", "Processing: a.rep",
                              "Reading prompt: Region", "Reading prompt: Year", "Processing: b.rep",
                              "Reading prompt: Month", "Closing Business Objects"}));
        for (const auto& call : world.scripted.callsOf({"OpenDocument"}))
            QVERIFY(call.args[0].find("c.rep") == std::string::npos);

        pick(*dialog, "Region");
        QCOMPARE(control<QLineEdit>(*dialog, "PromptValue")->text(), QString());
        const qsizetype before = logLines(*window).size();
        setValue(*dialog, "North");
        setValue(*dialog, "North"); // a second press logs again
        pick(*dialog, "Year");
        setValue(*dialog, "");
        pick(*dialog, "Region");
        QCOMPARE(control<QLineEdit>(*dialog, "PromptValue")->text(), "North");
        QCOMPARE(linesFrom(*window, before),
                 QStringList({"Set Region to value North", "Set Region to value North",
                              "Set Year to value "}));

        // Pressing "Read prompts" while the dialog is open only brings it to the front.
        const qsizetype lines = logLines(*window).size();
        control<QPushButton>(*window, "RPOpen")->click();
        QCOMPARE(logLines(*window).size(), lines);
        QCOMPARE(topLevel("ReadPrompts"), dialog);
    }

    void aLaterOpeningListsOnlyNewNamesAndAJobAppliesTheValues() {
        UiWorld world;
        const QString a = world.addReport(world.driveA, "a.rep", withPrompts("A", {"Region"}));
        world.addReport(world.driveA, "b.rep", withPrompts("B", {"Region", "Month"}));
        auto window = world.makeWindow();
        control<QListWidget>(*window, "LogonType")->setCurrentRow(1);
        select(*window, {"a.rep"});
        QPointer<QWidget> dialog = readPrompts(*window);
        pick(*dialog, "Region");
        setValue(*dialog, "North");
        control<QPushButton>(*dialog, "OKButton")->click();
        QTRY_VERIFY(dialog.isNull());

        select(*window, {"a.rep"});
        qsizetype first = logLines(*window).size();
        dialog = readPrompts(*window);
        QCOMPARE(listed(*dialog), QStringList());
        QCOMPARE(linesFrom(*window, first),
                 QStringList({"Standalone mode", "Login ok", "Processing: a.rep",
                              "Closing Business Objects"}));
        dialog->close();
        QTRY_VERIFY(dialog.isNull());

        select(*window, {"a.rep", "b.rep"});
        dialog = readPrompts(*window);
        QCOMPARE(listed(*dialog), QStringList({"Month"}));
        pick(*dialog, "Month");
        setValue(*dialog, "May");
        QCOMPARE(logLines(*window).back(), "Set Month to value May");

        control<QCheckBox>(*window, "ApplyPrompts")->click();
        select(*window, {"a.rep"});
        QSignalSpy finished(window.get(), &ui::MainForm::runFinished);
        first = logLines(*window).size();
        control<QPushButton>(*window, "Command1")->click();
        QVERIFY(finished.wait(10000));
        QVERIFY(linesFrom(*window, first).contains("Set prompt Region to North"));
        QCOMPARE(world.scripted.lastValues(a.toStdString()).at("Region"), "North");
    }

    void theReadingLogsOnWithItsOwnSettings() {
        UiWorld world;
        world.addReport(world.driveA, "a.rep", withPrompts("A", {"Region"}));
        auto window = world.makeWindow();
        control<QLineEdit>(*window, "UserName")->setText("main user");
        control<QLineEdit>(*window, "PassWord")->setText("main password");
        select(*window, {"a.rep"});

        QPointer<QWidget> dialog = readPrompts(*window);
        QCOMPARE(world.scripted.callsOf({"LogOn"}).back().args,
                 (std::vector<std::string>{"main user", "main password", "", "secWinAD", "True",
                                           "False"}));

        control<QPushButton>(*dialog, "PromptLogon")->click();
        auto* logon = dialog->findChild<QDialog*>("PromptLogonDialog");
        QVERIFY(logon);
        control<QLineEdit>(*logon, "PromptReaderUser")->setText("reader");
        control<QLineEdit>(*logon, "PromptReaderPassword")->setText("reader secret");
        control<QLineEdit>(*logon, "PromptReaderSystem")->setText("Reader CMS");
        logon->accept();
        QCOMPARE(world.credentials.stored, QString("reader secret"));
        QCOMPARE(world.settings->value("promptReader/user").toString(), "reader");
        QVERIFY(!world.settings->allKeys().join(' ').contains("secret"));
        for (const QString& key : world.settings->allKeys())
            QVERIFY(!world.settings->value(key).toString().contains("secret"));

        // The stored password is never shown again.
        control<QPushButton>(*dialog, "PromptLogon")->click();
        QTRY_VERIFY(dialog->findChild<QDialog*>("PromptLogonDialog") != logon ||
                    !logon->isVisible());
        QDialog* again = nullptr;
        for (QDialog* candidate : dialog->findChildren<QDialog*>("PromptLogonDialog"))
            if (candidate->isVisible())
                again = candidate;
        QVERIFY(again);
        QCOMPARE(control<QLineEdit>(*again, "PromptReaderPassword")->text(), QString());
        QCOMPARE(control<QLineEdit>(*again, "PromptReaderUser")->text(), "reader");
        again->reject();
        dialog->close();
        QTRY_VERIFY(dialog.isNull());

        readPrompts(*window);
        QCOMPARE(world.scripted.callsOf({"LogOn"}).back().args,
                 (std::vector<std::string>{"reader", "reader secret", "Reader CMS", "secWinAD",
                                           "True", "False"}));
        QVERIFY(world.messages.shown.isEmpty());
    }

    void aMissingCredentialStoreKeepsThePasswordForTheSessionOnly() {
        UiWorld world;
        world.credentials.failure = "no secret service on the session bus";
        world.addReport(world.driveA, "a.rep", withPrompts("A", {}));
        auto window = world.makeWindow();
        select(*window, {"a.rep"});
        const QString message = world.promptReader->save("reader", "", QString("typed"), false);
        QCOMPARE(message, "The password is not stored: no secret service on the session bus It "
                          "is used until Vantrel closes.");
        QVERIFY(!world.credentials.stored);
        QCOMPARE(world.settings->value("promptReader/passwordStored").toBool(), false);
        QPointer<QWidget> dialog = readPrompts(*window);
        QCOMPARE(world.scripted.callsOf({"LogOn"}).back().args[1], "typed");
        QCOMPARE(world.credentials.reads, 0);
    }

    void aStoredPasswordCanBeForgottenAndAnUnreadableOneFallsBack() {
        UiWorld world;
        world.addReport(world.driveA, "a.rep", withPrompts("A", {}));
        QCOMPARE(world.promptReader->save("reader", "", QString("kept"), false), QString());
        auto window = world.makeWindow();
        control<QLineEdit>(*window, "PassWord")->setText("main password");
        select(*window, {"a.rep"});

        world.credentials.failure = "the secret service went away";
        QPointer<QWidget> dialog = readPrompts(*window);
        QCOMPARE(world.messages.shown, QStringList("The stored password could not be read: the "
                                                   "secret service went away"));
        QCOMPARE(world.scripted.callsOf({"LogOn"}).back().args[1], "main password");
        world.credentials.failure.clear();

        control<QPushButton>(*dialog, "PromptLogon")->click();
        auto* logon = dialog->findChild<QDialog*>("PromptLogonDialog");
        auto* forget = control<QCheckBox>(*logon, "ForgetPassword");
        QVERIFY(forget->isEnabled());
        forget->setChecked(true);
        logon->accept();
        QVERIFY(!world.credentials.stored);
        QVERIFY(!world.promptReader->hasPassword());
        dialog->close();
        QTRY_VERIFY(dialog.isNull());

        readPrompts(*window);
        QCOMPARE(world.scripted.callsOf({"LogOn"}).back().args[0], "reader");
        QCOMPARE(world.scripted.callsOf({"LogOn"}).back().args[1], "main password");
    }

    void pressesWhileTheCredentialStoreAnswersFindTheReadingUnderWay() {
        UiWorld world;
        world.addReport(world.driveA, "a.rep", withPrompts("A", {"Region"}));
        world.promptReader->save("reader", "", QString("kept"), false);
        auto window = world.makeWindow();
        control<QListWidget>(*window, "LogonType")->setCurrentRow(1);
        select(*window, {"a.rep"});
        world.credentials.duringRead = [&] {
            control<QPushButton>(*window, "RPOpen")->click();
            control<QPushButton>(*window, "Command1")->click(); // now "Stop after this report"
        };
        QWidget* dialog = readPrompts(*window);
        QCOMPARE(world.credentials.reads, 1);
        QCOMPARE(logLines(*window),
                 QStringList({"Standalone mode", "Login ok", "Closing Business Objects"}));
        QCOMPARE(listed(*dialog), QStringList());
        QCOMPARE(world.scripted.callsOf({"Create"}).size(), 2u); // the CMS discovery's and this
    }

    void aReadingCanBeStoppedAfterTheCurrentReport() {
        UiWorld world;
        world.addReport(world.driveA, "a.rep", withPrompts("A", {"Region"}));
        world.addReport(world.driveA, "b.rep", withPrompts("B", {"Month"}));
        OpenGate gate(world.scripted);
        world.processes.processes = {{"BUSOBJ.EXE", 7, "1000"}};
        auto window = world.makeWindow();
        control<QListWidget>(*window, "LogonType")->setCurrentRow(1);
        select(*window, {"a.rep", "b.rep"});
        auto* command = control<QPushButton>(*window, "Command1");

        control<QPushButton>(*window, "RPOpen")->click();
        QTRY_VERIFY(gate.reached());
        QCOMPARE(command->text(), "Stop after this report");
        QVERIFY(!control<QWidget>(*window, "RPOpen")->isEnabled());
        QVERIFY(!topLevel("ReadPrompts"));
        command->click();
        gate.open();
        QWidget* dialog = nullptr;
        QTRY_VERIFY((dialog = topLevel("ReadPrompts")) != nullptr);
        QCOMPARE(listed(*dialog), QStringList({"Region"}));
        QCOMPARE(logLines(*window),
                 QStringList({"Standalone mode", "Login ok", "Processing: a.rep",
                              "Reading prompt: Region", "Closing Business Objects"}));
        QCOMPARE(world.processes.ended, std::vector<std::uint64_t>{7});
        QCOMPARE(command->text(), "Start creating reports");
    }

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
