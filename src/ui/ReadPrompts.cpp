/*
 * Shows the available prompts with a field for setting a value, and opens the logon dialog for
 * prompt readings. List and Set clicks go to the logic, which works on the bound controls, while
 * OK simply closes the window. The main window creates it, adds the prompt names and then calls
 * showAtItsPlace().
 */
#include "ui/ReadPrompts.h"

#include "ui/PromptLogonDialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

namespace vantrel::ui {

// The message sink and the prompt reader store are kept for logon dialogs opened later, so both
// must outlive this window.
ReadPrompts::ReadPrompts(prompts::Prompts& table, log::ActivityLog& log, log::MessageSink& messages,
                         desk::PromptReaderStore& promptReader)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_messages(messages), m_promptReader(promptReader), m_scale(TwipsScale::of(*this)),
      m_logic(*this, table, log) {
    setObjectName(QStringLiteral("ReadPrompts"));
    setWindowTitle(QStringLiteral("Dialog Caption"));
    TwipsScale::useLayoutFont(*this);
    setFixedSize(m_scale.size(8565, 3060));

    auto* label1 = new QLabel(QStringLiteral("Available prompts"), this);
    m_scale.place(*label1, "Label1", 120, 120, 5415, 255);
    auto* promptlist = new QListWidget(this);
    m_scale.place(*promptlist, "Promptlist", 120, 360, 5415, 2595);
    promptlist->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* label2 = new QLabel(QStringLiteral("Set prompt value"), this);
    m_scale.place(*label2, "Label2", 5640, 120, 2655, 255);
    auto* promptValue = new QLineEdit(QStringLiteral("Text1"), this);
    m_scale.place(*promptValue, "PromptValue", 5640, 360, 2775, 285);
    auto* setVal = new QPushButton(QStringLiteral("Set"), this);
    m_scale.place(*setVal, "SetVal", 5640, 720, 2775, 375);
    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_scale.place(*m_okButton, "OKButton", 7200, 2520, 1215, 375);
    auto* promptLogon = new QPushButton(QStringLiteral("Logon..."), this);
    m_scale.place(*promptLogon, "PromptLogon", 5640, 2520, 1455, 375);
    promptLogon->setToolTip(
        QStringLiteral("The user, password and CMS prompt readings log on with"));
    for (QLabel* label : {label1, label2})
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (QPushButton* button : {setVal, m_okButton, promptLogon}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    bind(Control::Promptlist, promptlist);
    bind(Control::PromptValue, promptValue);
    bind(Control::SetVal, setVal);
    bind(Control::OKButton, m_okButton);
    bind(Control::PromptLogon, promptLogon);

    // The tab order starts at OK, which also gets the focus in showAtItsPlace(), and then runs
    // through the list, the value, Set and Logon.
    QWidget::setTabOrder(m_okButton, promptlist);
    QWidget::setTabOrder(promptlist, promptValue);
    QWidget::setTabOrder(promptValue, setVal);
    QWidget::setTabOrder(setVal, promptLogon);

    // Two signals lead to the same handler. Moving by keyboard raises only the selection change,
    // and clicking the row already selected raises only the click. Clicking another row raises
    // both, so the handler must bear running twice.
    connect(promptlist, &QListWidget::itemSelectionChanged, this,
            [this] { m_logic.Promptlist_Click(); });
    connect(promptlist, &QListWidget::itemClicked, this, [this] { m_logic.Promptlist_Click(); });
    connect(setVal, &QPushButton::clicked, this, [this] { m_logic.SetVal_Click(); });
    connect(m_okButton, &QPushButton::clicked, this, &QWidget::close);
    connect(promptLogon, &QPushButton::clicked, this, &ReadPrompts::PromptLogon_Click);
}

void ReadPrompts::showAtItsPlace() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    // The position is scaled by the primary screen's own resolution. Without a screen, the
    // window's scale and the origin 0, 0 are used.
    const TwipsScale screenScale = screen ? TwipsScale(qRound(screen->logicalDotsPerInchX()),
                                                       qRound(screen->logicalDotsPerInchY()))
                                          : m_scale;
    // At 96 dpi, with 15 twips to a pixel, this is 184 pixels right of and 250 below the screen's
    // top left corner.
    move(origin + QPoint(screenScale.x(2760), screenScale.y(3750)));
    show();
    raise();
    activateWindow();
    m_okButton->setFocus();
}

void ReadPrompts::PromptLogon_Click() {
    auto* dialog = new PromptLogonDialog(m_promptReader, m_messages, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once and blocks only this window, so the dialog lives on the heap and
    // deletes itself when closed.
    dialog->open();
}

} // namespace vantrel::ui
