/*
 * Tests a folder by actually opening it for listing and turns the first error into a message.
 */
#include "ui/FolderAccess.h"

#include <QDir>

#include <filesystem>
#include <system_error>

namespace vantrel::ui {

QString FolderAccess::whyNotOpen(const QString& folder) {
    std::error_code error;
    const std::filesystem::path path(folder.toStdU16String());
    // An existing non-folder yields false without an error, so one is supplied here.
    if (!std::filesystem::is_directory(path, error) && !error)
        error = std::make_error_code(std::errc::not_a_directory);
    // Opening the iterator reveals missing read permission, which the type check can't.
    if (!error)
        std::filesystem::directory_iterator(path, error);
    if (!error)
        return {};
    return QStringLiteral("Cannot open folder \"%1\": %2")
        .arg(QDir::toNativeSeparators(folder), QString::fromStdString(error.message()));
}

} // namespace vantrel::ui
