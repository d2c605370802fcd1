#include "ui/ReadPrompts.h"

#include "ui/PromptLogonDialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

namespace vantrel::ui {

ReadPrompts::ReadPrompts(prompts::Prompts& table, log::ActivityLog& log, log::MessageSink& messages,
                         PromptReaderStore& promptReader)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_table(table), m_log(log), m_messages(messages), m_promptReader(promptReader),
      m_scale(TwipsScale::of(*this)) {
    setObjectName(QStringLiteral("ReadPrompts"));
    setWindowTitle(QStringLiteral("Dialog Caption"));
    TwipsScale::useLayoutFont(*this);
    setFixedSize(m_scale.size(8565, 3060));

    auto* label1 = new QLabel(QStringLiteral("Available prompts"), this);
    m_scale.place(*label1, "Label1", 120, 120, 5415, 255);
    m_promptlist = new QListWidget(this);
    m_scale.place(*m_promptlist, "Promptlist", 120, 360, 5415, 2595);
    m_promptlist->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* label2 = new QLabel(QStringLiteral("Set prompt value"), this);
    m_scale.place(*label2, "Label2", 5640, 120, 2655, 255);
    m_promptValue = new QLineEdit(QStringLiteral("Text1"), this);
    m_scale.place(*m_promptValue, "PromptValue", 5640, 360, 2775, 285);
    m_setVal = new QPushButton(QStringLiteral("Set"), this);
    m_scale.place(*m_setVal, "SetVal", 5640, 720, 2775, 375);
    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_scale.place(*m_okButton, "OKButton", 7200, 2520, 1215, 375);
    m_promptLogon = new QPushButton(QStringLiteral("Logon..."), this);
    m_scale.place(*m_promptLogon, "PromptLogon", 5640, 2520, 1455, 375);
    m_promptLogon->setToolTip(
        QStringLiteral("The user, password and CMS prompt readings log on with"));
    for (QLabel* label : {label1, label2})
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (QPushButton* button : {m_setVal, m_okButton, m_promptLogon}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    QWidget::setTabOrder(m_okButton, m_promptlist);
    QWidget::setTabOrder(m_promptlist, m_promptValue);
    QWidget::setTabOrder(m_promptValue, m_setVal);
    QWidget::setTabOrder(m_setVal, m_promptLogon);

    connect(m_promptlist, &QListWidget::itemSelectionChanged, this, &ReadPrompts::Promptlist_Click);
    connect(m_promptlist, &QListWidget::itemClicked, this, &ReadPrompts::Promptlist_Click);
    connect(m_setVal, &QPushButton::clicked, this, &ReadPrompts::SetVal_Click);
    connect(m_okButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_promptLogon, &QPushButton::clicked, this, &ReadPrompts::PromptLogon_Click);
}

void ReadPrompts::addPrompts(const std::vector<std::string>& names) {
    for (const std::string& name : names)
        m_promptlist->addItem(QString::fromStdString(name));
    m_promptlist->setCurrentRow(-1);
    m_promptlist->clearSelection();
}

void ReadPrompts::showAtItsPlace() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    const TwipsScale screenScale = screen ? TwipsScale(qRound(screen->logicalDotsPerInchX()),
                                                       qRound(screen->logicalDotsPerInchY()))
                                          : m_scale;
    move(origin + QPoint(screenScale.x(2760), screenScale.y(3750)));
    show();
    raise();
    activateWindow();
    m_okButton->setFocus();
}

QString ReadPrompts::currentText() const {
    const auto items = m_promptlist->selectedItems();
    return items.isEmpty() ? QString() : items.front()->text();
}

void ReadPrompts::Promptlist_Click() {
    if (const auto value = m_table.valueOf(currentText().toStdString()))
        m_promptValue->setText(QString::fromStdString(*value));
}

void ReadPrompts::SetVal_Click() {
    m_table.setValue(currentText().toStdString(), m_promptValue->text().toStdString(), m_log);
}

void ReadPrompts::PromptLogon_Click() {
    auto* dialog = new PromptLogonDialog(m_promptReader, m_messages, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

} // namespace vantrel::ui
