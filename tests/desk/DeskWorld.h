#pragma once

#include "FakeView.h"
#include "cli/TempFolder.h"
#include "desk/CredentialStore.h"
#include "desk/MainFormLogic.h"
#include "desk/PromptReaderStore.h"
#include "desk/SettingsStore.h"
#include "env/ConnectionFolder.h"
#include "log/MessageSink.h"
#include "support/FakeConnectionFolder.h"
#include "support/FakeProcessTable.h"
#include "support/FixedClock.h"
#include "support/OpenGate.h"
#include "support/ScriptedWorld.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <semaphore>
#include <string>
#include <vector>

namespace vantrel::desktest {

// Keeps every message a window would show in a box.
class RecordingMessages : public log::MessageSink {
public:
    void showMessage(std::string_view text) override { shown.emplace_back(text); }
    std::vector<std::string> shown;
};

// A credential store in memory that can be made to fail like a missing secret service.
class FakeCredentialStore : public desk::CredentialStore {
public:
    Reading readPassword() override;
    std::string writePassword(const std::string& password) override;
    std::string deletePassword() override;

    std::optional<std::string> stored;
    std::string failure; // when set, every operation fails with it
    int reads = 0;
    std::function<void()> duringRead; // what the user does while the store answers
};

// Settings in a map.
class MapSettings : public desk::SettingsStore {
public:
    std::string value(const std::string& key) override;
    void setValue(const std::string& key, const std::string& value) override {
        values[key] = value;
    }
    void sync() override { ++syncs; }

    std::map<std::string, std::string> values;
    int syncs = 0;
};

using support::FakeConnectionFolder;
using support::OpenGate;

// Everything a window test needs: two folders standing in for drives, report files on them
// known to a scripted report application, and doubles for every other service.
class DeskWorld {
public:
    DeskWorld();

    // Creates an empty report file and makes the scripted application know its document.
    std::string addReport(const std::string& folder, const std::string& fileName,
                          support::ScriptedDocument document = {});
    // Creates a folder (and those above it); its path as the window shows it.
    std::string addFolder(const std::string& path);
    // A file's whole text, and a file made to hold one.
    static std::string readText(const std::string& path);
    static void writeText(const std::string& path, const std::string& text);
    // Folder, separator and name.
    static std::string join(const std::string& folder, const std::string& name);

    desk::MainServices services(const std::string& startFolder = {});

    cli::TempFolder root;
    std::string driveA;
    std::string driveB;
    std::string profile;
    support::ScriptedWorld scripted;
    support::ScriptedFactory factory{scripted};
    support::FakeProcessTable processes;
    support::FixedClock clock{batch::LocalDateTime{2008, 3, 1, 9, 30, 0}};
    FakeConnectionFolder connections;
    RecordingMessages messages;
    FakeCredentialStore credentials;
    MapSettings settings;
    desk::PromptReaderStore promptReader{settings, credentials};
    std::optional<reportapp::Engine> engine;
    std::string engineProfile;
};

// A main window over the fake view, loaded, with what a user does to it.
class Desk {
public:
    using Control = desk::Control;

    explicit Desk(DeskWorld& world, const std::string& startFolder = {});
    ~Desk();

    // Presses a button or a menu command, ticks a check box or selects an option button.
    void click(Control control);
    // Chooses an entry of a list or a drive list by its text.
    void choose(Control list, const std::string& entry);
    // Double-clicks the row of a folder list that stands for the path.
    void openFolder(Control folders, const std::string& path);
    // Selects exactly these reports of SrcFiles.
    void selectReports(const std::vector<std::string>& names);
    void type(Control field, const std::string& text) { view.setText(field, text); }
    // Waits until the run that is going on has ended; false when it did not.
    bool finishRun();
    // The log lines from the n-th on.
    std::vector<std::string> logFrom(std::size_t first) const;

    DeskWorld& world;
    FakeView view;
    desk::MainFormLogic logic;
};

} // namespace vantrel::desktest
