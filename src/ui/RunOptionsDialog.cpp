#include "ui/RunOptionsDialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QSpinBox>

#include "batch/Seconds.h"

namespace vantrel::ui {
namespace {

constexpr double kMaxTimeoutSeconds = 7 * 24 * 3600.0;
constexpr int kMaxRetries = 100;

} // namespace

RunOptionsDialog::RunOptionsDialog(const batch::JobSpec& job, QWidget* parent)
    : QDialog(parent), m_initial(job) {
    setObjectName(QStringLiteral("RunOptionsDialog"));
    setWindowTitle(QStringLiteral("Run options"));

    m_reportTimeout = new QDoubleSpinBox(this);
    m_reportTimeout->setObjectName(QStringLiteral("ReportTimeout"));
    m_reportTimeout->setRange(0.0, kMaxTimeoutSeconds);
    m_reportTimeout->setDecimals(1);
    m_reportTimeout->setSuffix(QStringLiteral(" s"));
    m_reportTimeout->setSpecialValueText(QStringLiteral("None"));
    m_reportTimeout->setValue(batch::secondsOf(job.reportTimeout));
    m_shownTimeout = m_reportTimeout->value();

    m_retries = new QSpinBox(this);
    m_retries->setObjectName(QStringLiteral("Retries"));
    m_retries->setRange(0, kMaxRetries);
    m_retries->setValue(job.retries);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Time limit per report (0 = none):"), m_reportTimeout);
    form->addRow(QStringLiteral("Retries of a failed report:"), m_retries);
    form->addRow(buttons);
}

batch::JobSpec RunOptionsDialog::job() const {
    batch::JobSpec edited = m_initial;
    // The box shows tenths; a finer value from a job file stays unless it was changed.
    if (m_reportTimeout->value() != m_shownTimeout)
        edited.reportTimeout = batch::millisecondsOf(m_reportTimeout->value());
    edited.retries = m_retries->value();
    return edited;
}

} // namespace vantrel::ui
