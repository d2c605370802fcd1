#pragma once

#include "desk/CredentialStore.h"
#include "desk/PromptReaderStore.h"
#include "log/MessageSink.h"
#include "support/FakeConnectionFolder.h"
#include "support/FakeProcessTable.h"
#include "support/FixedClock.h"
#include "support/OpenGate.h"
#include "support/ScriptedWorld.h"
#include "ui/JobFileChooser.h"
#include "ui/MainForm.h"
#include "ui/SettingsFile.h"

#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <semaphore>

namespace vantrel::uitest {

// Keeps every message a window would show in a box.
class RecordingMessages : public log::MessageSink {
public:
    void showMessage(std::string_view text) override {
        shown.append(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
    QStringList shown;
};

// The credential store is never asked in the window's own tests: its rules are the logic's.
class NoCredentialStore : public desk::CredentialStore {
public:
    Reading readPassword() override { return {}; }
    std::string writePassword(const std::string&) override { return {}; }
    std::string deletePassword() override { return {}; }
};

// Answers the job file dialogs with preset paths; the empty path cancels.
class FakeJobFileChooser : public ui::JobFileChooser {
public:
    QString openPath() override { return toOpen; }
    QString savePath() override { return toSave; }

    QString toOpen;
    QString toSave;
};

using support::FakeConnectionFolder;
using support::OpenGate;

// Everything a window test needs: two folders standing in for drives, report files on them
// known to a scripted report application, and doubles for every other service.
class UiWorld {
public:
    UiWorld();

    // Creates an empty report file and makes the scripted application know its document.
    QString addReport(const QString& folder, const QString& fileName,
                      support::ScriptedDocument document = {});
    // Creates a folder (and those above it).
    QString addFolder(const QString& path);

    // A main window starting in the folder (default: driveA), loaded but not shown.
    std::unique_ptr<ui::MainForm> makeWindow(const QString& startFolder = {});

    QTemporaryDir root;
    QString driveA;
    QString driveB;
    QString profile;
    support::ScriptedWorld scripted;
    support::ScriptedFactory factory{scripted};
    support::FakeProcessTable processes;
    support::FixedClock clock{batch::LocalDateTime{2008, 3, 1, 9, 30, 0}};
    FakeConnectionFolder connections;
    RecordingMessages messages;
    NoCredentialStore credentials;
    FakeJobFileChooser jobFiles;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<ui::SettingsFile> settingsFile;
    std::unique_ptr<desk::PromptReaderStore> promptReader;
};

// The lines of the log box, without the empty text after the last line break.
QStringList logLines(const ui::MainForm& window);

// A child of a window by its object name.
template <typename T> T* control(const QWidget& window, const char* name) {
    return window.findChild<T*>(QString::fromLatin1(name));
}

// The visible top-level widget with that object name, or null.
QWidget* topLevel(const char* name);

} // namespace vantrel::uitest
