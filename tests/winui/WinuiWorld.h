#pragma once

#include "batch/SystemClock.h"
#include "desk/CredentialStore.h"
#include "desk/MainServices.h"
#include "desk/PromptReaderStore.h"
#include "desk/SettingsStore.h"
#include "log/MessageSink.h"
#include "reportapp/com/ComApplicationFactory.h"
#include "support/FakeConnectionFolder.h"
#include "support/FakeProcessTable.h"
#include "windows/StandIn.h"
#include "windows/TempFolder.h"

#include <windows.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::winuitest {

// Keeps every message a window would show in a box.
class RecordingMessages : public log::MessageSink {
public:
    void showMessage(std::string_view text) override { shown.emplace_back(text); }
    std::vector<std::string> shown;
};

class MapSettings : public desk::SettingsStore {
public:
    std::string value(const std::string& key) override {
        const auto found = values.find(key);
        return found == values.end() ? std::string() : found->second;
    }
    void setValue(const std::string& key, const std::string& value) override {
        values[key] = value;
    }
    void sync() override {}
    std::map<std::string, std::string> values;
};

class MemoryCredentials : public desk::CredentialStore {
public:
    Reading readPassword() override { return {stored, {}}; }
    std::string writePassword(const std::string& password) override {
        stored = password;
        return {};
    }
    std::string deletePassword() override {
        stored.reset();
        return {};
    }
    std::optional<std::string> stored;
};

// A folder of reports (in: Sales.rep, Stock.rep, the folder sub with Deep.rep) and an empty
// target (out) served by the stand-in automation server, and the window's other services.
class WinuiWorld {
public:
    WinuiWorld();

    desk::MainServices services();
    // The full path of a name in the test's folder, without a separator at its end.
    std::string path(const std::string& name) const;

    windows_test::TempFolder folder;
    windows_test::StandIn standIn{folder};
    reportapp::com::ComApplicationFactory factory;
    support::FakeProcessTable processes;
    support::FakeConnectionFolder connections;
    RecordingMessages messages;
    MapSettings settings;
    MemoryCredentials credentials;
    desk::PromptReaderStore promptReader{settings, credentials};
    batch::SystemClock clock;
};

// Turns the message loop until the condition holds; false when a minute went first.
bool pumpUntil(const std::function<bool()>& done);
// A click on a button, check box or option button, as the mouse gives it.
void click(HWND button);
// The notification a control sends its window when the user acts on it.
void notify(HWND control, int code);
// A list box's or combo box's entries.
std::vector<std::string> entries(HWND list);
// A window's text.
std::string textOf(HWND window);
// A child window's place in its parent's client area, in twips at the window's DPI.
RECT twipsOf(HWND control, UINT dpi);
// Saves a picture of the window beside the test program as NAME.bmp.
void savePicture(HWND window, const std::string& name);

} // namespace vantrel::winuitest
