/*
 * Asks for a job file through a modal dialog; opening and saving share one helper and differ only
 * in mode and caption. Opening demands an existing file, while saving also accepts a new name.
 */
#include "ui/DialogJobFileChooser.h"

#include <QApplication>
#include <QFileDialog>

namespace vantrel::ui {
namespace {

const QString kFilter = QStringLiteral("Job files (*.toml);;All files (*)");

QString choose(QFileDialog::AcceptMode mode, const QString& caption) {
    QFileDialog dialog(QApplication::activeWindow(), caption, QString(), kFilter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    // Added only when the typed name has no suffix: "daily" becomes "daily.toml".
    dialog.setDefaultSuffix(QStringLiteral("toml"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

} // namespace

QString DialogJobFileChooser::openPath() {
    return choose(QFileDialog::AcceptOpen, QStringLiteral("Open job"));
}

QString DialogJobFileChooser::savePath() {
    return choose(QFileDialog::AcceptSave, QStringLiteral("Save job as"));
}

} // namespace vantrel::ui
