/*
 * Builds the run options form and connects it to desk::RunOptionsLogic. The constructor creates
 * the widgets, binds them to their desk::Control keys, lays them out and calls load() last; from
 * then on the logic reaches the widgets through the view calls inherited from WidgetControls.
 */
#include "ui/RunOptionsDialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace vantrel::ui {

// The logic receives this view while no widget is bound yet, so the bindings below have to be in
// place before load().
RunOptionsDialog::RunOptionsDialog(const desk::RunOptions& current, QWidget* parent)
    : QDialog(parent), m_logic(*this, current) {
    setObjectName(QStringLiteral("RunOptionsDialog"));
    setWindowTitle(QStringLiteral("Run options"));

    auto* reportTimeout = new QDoubleSpinBox(this);
    // Range and decimals are set before load(), because a spin box clamps and rounds a value as it
    // is set.
    reportTimeout->setRange(0.0, desk::RunOptionsLogic::kMaxTimeoutSeconds);
    reportTimeout->setDecimals(desk::RunOptionsLogic::kTimeoutDecimals);
    reportTimeout->setSuffix(QStringLiteral(" s"));
    // Qt shows this text in place of the number at the minimum, so 0.0 reads as "None".
    reportTimeout->setSpecialValueText(QStringLiteral("None"));
    auto* retries = new QSpinBox(this);
    retries->setRange(0, desk::RunOptionsLogic::kMaxRetries);
    bind(Control::ReportTimeout, reportTimeout);
    bind(Control::Retries, retries);
    auto* nameTemplate = new QLineEdit(this);
    auto* burstPrompt = new QLineEdit(this);
    auto* burstValues = new QLineEdit(this);
    auto* help = new QLabel(this);
    help->setWordWrap(true);
    help->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bind(Control::NameTemplate, nameTemplate);
    bind(Control::BurstPrompt, burstPrompt);
    bind(Control::BurstValues, burstValues);
    bind(Control::DateTokenHelp, help);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Time limit per report (0 = none):"), reportTimeout);
    form->addRow(QStringLiteral("Retries of a failed report:"), retries);
    form->addRow(QStringLiteral("Output name template:"), nameTemplate);
    form->addRow(QStringLiteral("Run once per value of the prompt:"), burstPrompt);
    form->addRow(QStringLiteral("Its values:"), burstValues);
    form->addRow(help);
    form->addRow(buttons);
    // Runs after every bind(): a call for an unbound control finds a null widget and is silently
    // dropped.
    m_logic.load();
}

} // namespace vantrel::ui
