/*
 * Starts the desktop application: it reads the command line, fills gaps from the stored settings,
 * builds the report factory and the services, and hands them to the main window before entering
 * the event loop. For the profile and the engine an option on the command line wins over the
 * setting, while the start folder comes from the option or the current directory. Input that
 * cannot be used is reported on standard error and ends the program before a window exists.
 */
#include "batch/JobWords.h"
#include "batch/SystemClock.h"
#include "desk/PromptReaderStore.h"
#include "env/SystemConnectionFolder.h"
#include "env/SystemProcessTable.h"
#include "reportapp/Engines.h"
#include "ui/DialogJobFileChooser.h"
#include "ui/DriveList.h"
#include "ui/KeychainCredentialStore.h"
#include "ui/MainForm.h"
#include "ui/MessageBoxes.h"
#include "ui/SettingsFile.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QSettings>

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Exit status for a missing source folder, an unknown engine name or arguments the factory
// rejects.
constexpr int kBadUsage = 64;

} // namespace

int main(int argc, char* argv[]) {
    // Has to exist before any widget is created, and stays first so that it is destroyed last.
    QApplication app(argc, argv);
    // Both names must be set before the QSettings below is constructed, since its default
    // constructor uses them to find the storage.
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    QApplication::setOrganizationName(QStringLiteral("Vantrel"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Exports report documents in bulk."));
    parser.addHelpOption();
    const QCommandLineOption profile(
        QStringLiteral("profile"),
        QStringLiteral("The embedded engine's profile folder (default: the setting "
                       "engine/profile, else the home folder)."),
        QStringLiteral("DIR"));
    const QCommandLineOption source(
        QStringLiteral("source"),
        QStringLiteral("The folder the window starts in (default: the current folder)."),
        QStringLiteral("DIR"));
    const QCommandLineOption engine(
        QStringLiteral("engine"),
        QStringLiteral("The report application: local or com (default: the setting "
                       "engine/name, else the platform's)."),
        QStringLiteral("NAME"));
    parser.addOptions({profile, source, engine});
    // Ends the process itself after --help or on an unknown option, so the code below sees only
    // arguments that parsed.
    parser.process(app);

    QSettings settings;
    // The test is whether the option was given, not whether it has text: --profile "" overrides a
    // stored folder and leaves the path empty.
    QString profileFolder = parser.isSet(profile)
                                ? parser.value(profile)
                                : settings.value(QStringLiteral("engine/profile")).toString();
    // An empty path is kept empty, because QDir would turn it into the current directory and the
    // default profile would no longer apply.
    if (!profileFolder.isEmpty())
        profileFolder = QDir(profileFolder).absolutePath();

    QString startFolder = QDir::currentPath();
    if (parser.isSet(source)) {
        // A relative path is taken from the current directory and made absolute once it is known
        // to exist.
        const QDir folder(parser.value(source));
        if (!folder.exists()) {
            std::fprintf(stderr, "vantrel: the source folder \"%s\" does not exist\n",
                         qPrintable(parser.value(source)));
            return kBadUsage;
        }
        startFolder = folder.absolutePath();
    }

    const QString engineName = parser.isSet(engine)
                                   ? parser.value(engine)
                                   : settings.value(QStringLiteral("engine/name")).toString();
    // Stays empty when no engine was named, and is passed on that way. A name that is not
    // recognised ends the program instead, so a typing error is not mistaken for "no choice".
    std::optional<vantrel::reportapp::Engine> engineChosen;
    if (!engineName.isEmpty()) {
        engineChosen =
            vantrel::batch::choiceOf<vantrel::reportapp::Engine>(engineName.toStdString());
        if (!engineChosen) {
            std::fprintf(stderr, "vantrel: unknown report engine \"%s\"; choose %s\n",
                         qPrintable(engineName),
                         vantrel::batch::wordList<vantrel::reportapp::Engine>(" or ").c_str());
            return kBadUsage;
        }
    }
    std::unique_ptr<vantrel::reportapp::ReportApplicationFactory> factory;
    // An std::invalid_argument from the factory is treated as a usage error; other exceptions are
    // not caught here.
    try {
        factory = vantrel::reportapp::makeFactory(
            // The window keeps the engine's default bounds on a refresh; its warnings go to
            // standard error, as its other messages for a person outside a window do.
            {engineChosen, profileFolder.toStdString(), {}, [](const std::string& message) {
                 std::fprintf(stderr, "vantrel: warning: %s\n", message.c_str());
             }});
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "vantrel: %s\n", error.what());
        return kBadUsage;
    }
    // The objects from here to the file chooser are declared before the window that receives them,
    // so they are destroyed after it. Among them, the settings file and the credential store come
    // before the prompt reader store built on them.
    vantrel::env::SystemProcessTable processes;
    vantrel::env::SystemConnectionFolder connections;
    vantrel::ui::MessageBoxes messages;
    vantrel::ui::KeychainCredentialStore credentials;
    vantrel::ui::SettingsFile settingsFile(settings);
    vantrel::desk::PromptReaderStore promptReader(settingsFile, credentials);
    vantrel::batch::SystemClock clock;
    vantrel::ui::DialogJobFileChooser jobFiles;

    std::vector<std::string> drives;
    // Drives and start folder are given to the window with the platform's own separators, for
    // example backslashes on Windows.
    for (const QString& drive : vantrel::ui::DriveList::systemDrives())
        drives.push_back(QDir::toNativeSeparators(drive).toStdString());
    // A saved job names the engine and profile this window runs with.
    vantrel::ui::MainForm window(
        {{*factory, processes, connections, messages, promptReader, clock, std::move(drives),
          QDir::toNativeSeparators(startFolder).toStdString(), engineChosen,
          profileFolder.toStdString()},
         jobFiles});
    window.show();
    return QApplication::exec();
}
