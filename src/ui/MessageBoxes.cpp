/*
 * Turns UTF-8 text into a modal box over the active window and returns only once the user has
 * closed it.
 */
#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace vantrel::ui {

void MessageBoxes::showMessage(std::string_view text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Vantrel"),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

} // namespace vantrel::ui
