/*
 * Starts the program: reads the command line, settles the start folder, engine and profile, builds
 * the services and runs the main window's message loop. Wrong arguments end it through badUsage()
 * before any window is made. The window works with references to the services, so it lives in an
 * inner block and goes before they do.
 */
#include "batch/JobWords.h"
#include "batch/SystemClock.h"
#include "desk/PromptReaderStore.h"
#include "env/SystemConnectionFolder.h"
#include "env/SystemProcessTable.h"
#include "reportapp/Engines.h"
#include "reportapp/com/SystemMessage.h"
#include "reportapp/com/WideText.h"
#include "winui/CredentialManagerStore.h"
#include "winui/MainWindow.h"
#include "winui/MessageBoxes.h"
#include "winui/MessageLoop.h"
#include "winui/RegistrySettings.h"

#include <windows.h>

#include <commctrl.h>
#include <ole2.h>
#include <shellapi.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using vantrel::reportapp::com::toUtf8;
using vantrel::reportapp::com::toWide;

constexpr int kBadUsage = 64;
constexpr int kNoWindow = 2;

// A message for a person starting the program wrongly: on standard error and in a box.
int badUsage(const std::string& message) {
    // A windowed program often has no console, so standard error alone could go unseen.
    std::fprintf(stderr, "vantrel: %s\n", message.c_str());
    MessageBoxW(nullptr, toWide(message).c_str(), L"Vantrel", MB_OK | MB_ICONERROR);
    return kBadUsage;
}

// An empty member means that the option was not given.
struct Options {
    std::string source;
    std::string engine;
    std::string profile;
};

// --source DIR, --engine NAME, --profile DIR; an error text when the arguments are wrong.
std::string readOptions(Options& options) {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    // The full command line starts with the program's name, which is skipped.
    for (int i = 1; i < count; ++i)
        args.push_back(toUtf8(arguments[i]));
    // The arguments share one block of memory, freed once they have been copied as UTF-8.
    LocalFree(arguments);
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Picks the member to fill; the next argument then becomes its value whatever it looks
        // like, so "--source --engine" sets the source to "--engine". An option given twice keeps
        // the last value.
        std::string* value = args[i] == "--source"    ? &options.source
                             : args[i] == "--engine"  ? &options.engine
                             : args[i] == "--profile" ? &options.profile
                                                      : nullptr;
        if (!value)
            return "unknown option \"" + args[i] +
                   "\"; the options are --source DIR, "
                   "--engine NAME and --profile DIR";
        // Tested before the value is read, so a last option without one doesn't reach past the
        // end.
        if (i + 1 == args.size())
            return "the option " + args[i] + " needs a value";
        *value = args[++i];
    }
    return {};
}

std::vector<std::string> systemDrives() {
    std::vector<std::string> drives;
    wchar_t names[512] = {};
    const DWORD length = GetLogicalDriveStringsW(511, names);
    // The names stand one after another, each with a closing null, and an empty one ends the list.
    // From "C:\" the step is 3 + 1 characters to the next drive.
    for (const wchar_t* drive = names; length > 0 && *drive; drive += wcslen(drive) + 1)
        drives.push_back(toUtf8(drive));
    return drives;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int show) {
    // The window's thread is a single-threaded apartment; runs enter their own.
    OleInitialize(nullptr);
    INITCOMMONCONTROLSEX common{sizeof common, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES |
                                                   ICC_PROGRESS_CLASS | ICC_USEREX_CLASSES};
    // Registers the status bar and progress bar classes, which must be known before MainWindow
    // creates such controls.
    InitCommonControlsEx(&common);

    Options options;
    if (const std::string error = readOptions(options); !error.empty())
        return badUsage(error);

    std::error_code failed;
    // The current folder is the start unless --source names another. With the error code passed
    // in, a failure leaves the path empty instead of throwing.
    std::filesystem::path start = std::filesystem::current_path(failed);
    if (!options.source.empty()) {
        const std::filesystem::path source(toWide(options.source));
        if (!std::filesystem::is_directory(source, failed))
            return badUsage("the source folder \"" + options.source + "\" does not exist");
        // Made absolute, so the folder stays the same if the current folder changes later.
        start = std::filesystem::absolute(source, failed);
    }
    std::optional<vantrel::reportapp::Engine> engine;
    // Without --engine the optional stays empty and is passed on like that, so the factory and the
    // window can tell "not chosen" from a choice.
    if (!options.engine.empty()) {
        engine = vantrel::batch::choiceOf<vantrel::reportapp::Engine>(options.engine);
        if (!engine)
            return badUsage("unknown report engine \"" + options.engine + "\"; choose " +
                            vantrel::batch::wordList<vantrel::reportapp::Engine>(" or "));
    }
    std::string profile;
    if (!options.profile.empty())
        profile = toUtf8(std::filesystem::absolute(toWide(options.profile), failed).wstring());

    std::unique_ptr<vantrel::reportapp::ReportApplicationFactory> factory;
    try {
        // The factory turns down settings it can't use with invalid_argument, whose text is shown
        // like any other wrong argument.
        factory = vantrel::reportapp::makeFactory({engine, profile, {}, {}});
    } catch (const std::invalid_argument& error) {
        return badUsage(error.what());
    }
    vantrel::env::SystemProcessTable processes;
    vantrel::env::SystemConnectionFolder connections;
    vantrel::winui::MessageBoxes messages;
    vantrel::winui::CredentialManagerStore credentials;
    vantrel::winui::RegistrySettings settings;
    vantrel::desk::PromptReaderStore promptReader(settings, credentials);
    vantrel::batch::SystemClock clock;

    int status = 0;
    {
        // The final true makes closing this window post WM_QUIT, without which run() would not
        // return.
        vantrel::winui::MainWindow window({*factory, processes, connections, messages, promptReader,
                                           clock, systemDrives(), toUtf8(start.wstring()), engine,
                                           profile, vantrel::reportapp::defaultEngine()},
                                          true);
        if (!window.isOpen()) {
            std::fprintf(stderr, "vantrel: the window could not be created: %s\n",
                         vantrel::reportapp::com::systemMessage(GetLastError()).c_str());
            return kNoWindow;
        }
        window.show(show);
        status = vantrel::winui::MessageLoop::run();
    }
    // The block above has ended, so the window and its dialogs are gone before OLE is shut down on
    // this thread.
    OleUninitialize();
    return status;
}
