#include "ui/RunOptionsDialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QSpinBox>

#include <cmath>

namespace vantrel::ui {
namespace {

constexpr double kMaxTimeoutSeconds = 7 * 24 * 3600.0;
constexpr int kMaxRetries = 100;

double seconds(std::chrono::milliseconds timeout) {
    return static_cast<double>(timeout.count()) / 1000.0;
}

} // namespace

RunOptionsDialog::RunOptionsDialog(const batch::JobOptions& options, QWidget* parent)
    : QDialog(parent), m_initial(options) {
    setObjectName(QStringLiteral("RunOptionsDialog"));
    setWindowTitle(QStringLiteral("Run options"));

    m_reportTimeout = new QDoubleSpinBox(this);
    m_reportTimeout->setObjectName(QStringLiteral("ReportTimeout"));
    m_reportTimeout->setRange(0.0, kMaxTimeoutSeconds);
    m_reportTimeout->setDecimals(1);
    m_reportTimeout->setSuffix(QStringLiteral(" s"));
    m_reportTimeout->setSpecialValueText(QStringLiteral("None"));
    m_reportTimeout->setValue(seconds(options.reportTimeout));
    m_shownTimeout = m_reportTimeout->value();

    m_retries = new QSpinBox(this);
    m_retries->setObjectName(QStringLiteral("Retries"));
    m_retries->setRange(0, kMaxRetries);
    m_retries->setValue(options.retries);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Time limit per report (0 = none):"), m_reportTimeout);
    form->addRow(QStringLiteral("Retries of a failed report:"), m_retries);
    form->addRow(buttons);
}

batch::JobOptions RunOptionsDialog::options() const {
    batch::JobOptions edited = m_initial;
    // The box shows tenths; a finer value from a job file stays unless it was changed.
    if (m_reportTimeout->value() != m_shownTimeout)
        edited.reportTimeout =
            std::chrono::milliseconds(std::llround(m_reportTimeout->value() * 1000.0));
    edited.retries = m_retries->value();
    return edited;
}

} // namespace vantrel::ui
