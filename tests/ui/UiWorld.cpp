/*
 * Builds the surroundings of a main window and hands them to it. Folders and settings lie under
 * one temporary root, while report documents, connection files and the other services are doubles
 * held in memory. Tests create the UiWorld before the window, so the window is destroyed first and
 * its services outlast it.
 */
#include "UiWorld.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>

#include <chrono>

namespace vantrel::uitest {

UiWorld::UiWorld() {
    driveA = addFolder(root.filePath(QStringLiteral("driveA")));
    driveB = addFolder(root.filePath(QStringLiteral("driveB")));
    profile = addFolder(root.filePath(QStringLiteral("profile")));
    // The connection files below are keyed under this same folder, so the variable and the keys
    // must agree.
    scripted.setApplicationVariable("USERPROFILE", profile.toStdString());
    // The window's jobs check that each export left a file.
    scripted.writeExports = true;
    const std::string locData =
        profile.toStdString() + "/My Documents/My Business Objects Documents/LocData/";
    // These are entries of the fake's map and not files on disk. In b.key the name is on the
    // second line, so reading only the first would miss "Test".
    connections.files[locData + "a.key"] = {"connection.common.config_name=Prod"};
    connections.files[locData + "b.key"] = {"other=1", "connection.common.config_name=Test"};
    // Each of these three is built on the one before. They are destroyed in reverse order, and
    // root, declared first in the class, goes last, so the folder still exists when QSettings
    // writes its pending changes.
    settings = std::make_unique<QSettings>(root.filePath(QStringLiteral("settings.ini")),
                                           QSettings::IniFormat);
    settingsFile = std::make_unique<ui::SettingsFile>(*settings);
    promptReader = std::make_unique<desk::PromptReaderStore>(*settingsFile, credentials);
}

QString UiWorld::addReport(const QString& folder, const QString& fileName,
                           support::ScriptedDocument document) {
    const QString path = QDir(folder).filePath(fileName);
    QFile file(path);
    // Opening for writing is enough to create the file; what the report contains comes from the
    // scripted document registered under the same path.
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot create %s", qPrintable(path));
    scripted.addDocument(path.toStdString(), std::move(document));
    return path;
}

QString UiWorld::addFolder(const QString& path) {
    QDir().mkpath(path);
    return QDir::cleanPath(path);
}

std::unique_ptr<ui::MainForm> UiWorld::makeWindow(const QString& startFolder) {
    const QString start = startFolder.isEmpty() ? driveA : startFolder;
    ui::MainFormServices services{{factory,
                                   processes,
                                   connections,
                                   messages,
                                   *promptReader,
                                   clock,
                                   {driveA.toStdString(), driveB.toStdString()},
                                   start.toStdString(),
                                   std::nullopt,
                                   {}},
                                  jobFiles};
    return std::make_unique<ui::MainForm>(services);
}

QStringList logLines(const ui::MainForm& window) {
    // Splitting "a\nb\n" gives "a", "b" and an empty text, which is dropped. An empty log splits
    // into one empty text and so ends as an empty list.
    QStringList lines = control<QPlainTextEdit>(window, "LogBox")->toPlainText().split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

QWidget* topLevel(const char* name) {
    // Visibility is checked because a closed dialog can remain among the top-level widgets until
    // it is deleted.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String(name) && widget->isVisible())
            return widget;
    return nullptr;
}

} // namespace vantrel::uitest
