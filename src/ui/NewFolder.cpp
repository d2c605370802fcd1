/*
 * Lays out the window that asks for a new folder's name and passes a click on Create to its logic,
 * which reaches the field through the bound identifiers.
 */
#include "ui/NewFolder.h"

#include <QLineEdit>
#include <QPushButton>

namespace vantrel::ui {

// The window has no parent, so its creator must see to its deletion. The logic receives *this
// before any control is bound.
NewFolder::NewFolder(desk::MainFormLogic& main, log::MessageSink& messages)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_scale(TwipsScale::of(*this)), m_logic(*this, main, messages) {
    setObjectName(QStringLiteral("NewFolder"));
    setWindowTitle(QStringLiteral("Create new folder"));
    TwipsScale::useLayoutFont(*this);
    setFixedSize(m_scale.size(3990, 1335));

    auto* newDir = new QLineEdit(this);
    m_scale.place(*newDir, "NewDir", 120, 120, 3615, 375);
    auto* btOK = new QPushButton(QStringLiteral("Create"), this);
    m_scale.place(*btOK, "btOK", 1200, 720, 1575, 495);
    bind(Control::NewDir, newDir);
    bind(Control::btOK, btOK);
    QWidget::setTabOrder(newDir, btOK);
    newDir->setFocus();

    connect(btOK, &QPushButton::clicked, this, [this] { m_logic.btOK_Click(); });
}

} // namespace vantrel::ui
