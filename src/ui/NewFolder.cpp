#include "ui/NewFolder.h"

#include "env/PathJoin.h"
#include "ui/FolderList.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <system_error>

namespace vantrel::ui {
namespace {

// Creates the last level of the path only; an empty text when done, else why not.
QString createFolder(const QString& path) {
    std::error_code error;
    if (!std::filesystem::create_directory(std::filesystem::path(path.toStdU16String()), error) &&
        !error)
        error = std::make_error_code(std::errc::file_exists);
    if (!error)
        return {};
    return QStringLiteral("Cannot create folder \"%1\": %2")
        .arg(QDir::toNativeSeparators(path), QString::fromStdString(error.message()));
}

} // namespace

NewFolder::NewFolder(FolderList& targetFolder, log::MessageSink& messages)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_targetFolder(targetFolder), m_messages(messages), m_scale(TwipsScale::of(*this)) {
    setObjectName(QStringLiteral("NewFolder"));
    setWindowTitle(QStringLiteral("Create new folder"));
    TwipsScale::useLayoutFont(*this);
    setFixedSize(m_scale.size(3990, 1335));

    m_newDir = new QLineEdit(this);
    m_scale.place(*m_newDir, "NewDir", 120, 120, 3615, 375);
    m_btOK = new QPushButton(QStringLiteral("Create"), this);
    m_scale.place(*m_btOK, "btOK", 1200, 720, 1575, 495);
    QWidget::setTabOrder(m_newDir, m_btOK);
    m_newDir->setFocus();

    connect(m_btOK, &QPushButton::clicked, this, &NewFolder::btOK_Click);
}

void NewFolder::btOK_Click() {
    if (m_newDir->text().isEmpty())
        return;
    const std::string joined =
        env::joinPath(QDir::toNativeSeparators(m_targetFolder.path()).toStdString(),
                      m_newDir->text().toStdString());
    const QString path = QString::fromStdString(joined);
    if (const QString failure = createFolder(path); !failure.isEmpty()) {
        m_messages.showMessage(failure.toStdString());
        return;
    }
    if (!m_targetFolder.setPath(path))
        return; // the list has shown why it cannot open the new folder
    close();
}

} // namespace vantrel::ui
