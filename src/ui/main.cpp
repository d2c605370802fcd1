#include "batch/SystemClock.h"
#include "env/SystemConnectionFolder.h"
#include "env/SystemProcessTable.h"
#include "reportapp/local/LocalApplicationFactory.h"
#include "ui/DriveList.h"
#include "ui/KeychainCredentialStore.h"
#include "ui/MainForm.h"
#include "ui/MessageBoxes.h"
#include "ui/PromptReaderStore.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QSettings>

#include <cstdio>

namespace {

constexpr int kBadUsage = 64;

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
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
    parser.addOptions({profile, source});
    parser.process(app);

    QSettings settings;
    QString profileFolder = parser.isSet(profile)
                                ? parser.value(profile)
                                : settings.value(QStringLiteral("engine/profile")).toString();
    if (!profileFolder.isEmpty())
        profileFolder = QDir(profileFolder).absolutePath();

    QString startFolder = QDir::currentPath();
    if (parser.isSet(source)) {
        const QDir folder(parser.value(source));
        if (!folder.exists()) {
            std::fprintf(stderr, "vantrel: the source folder \"%s\" does not exist\n",
                         qPrintable(parser.value(source)));
            return kBadUsage;
        }
        startFolder = folder.absolutePath();
    }

    vantrel::reportapp::local::LocalApplicationFactory factory(profileFolder.toStdString());
    vantrel::env::SystemProcessTable processes;
    vantrel::env::SystemConnectionFolder connections;
    vantrel::ui::MessageBoxes messages;
    vantrel::ui::KeychainCredentialStore credentials;
    vantrel::ui::PromptReaderStore promptReader(settings, credentials);
    vantrel::batch::SystemClock clock;

    vantrel::ui::MainForm window({factory, processes, connections, messages, promptReader, clock,
                                  vantrel::ui::DriveList::systemDrives(), startFolder});
    window.show();
    return QApplication::exec();
}
