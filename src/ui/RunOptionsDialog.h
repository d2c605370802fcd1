#pragma once

#include "batch/JobSpec.h"

#include <QDialog>

class QDoubleSpinBox;
class QSpinBox;

namespace vantrel::ui {

// Edits the watchdog and the retries that every job of the window runs with.
class RunOptionsDialog : public QDialog {
    Q_OBJECT
public:
    RunOptionsDialog(const batch::JobSpec& job, QWidget* parent = nullptr);

    // The job with its time limit and retries as edited; a time limit left as shown keeps
    // its exact value.
    batch::JobSpec job() const;

private:
    batch::JobSpec m_initial;
    double m_shownTimeout = 0.0; // the initial timeout as the box rounds it
    QDoubleSpinBox* m_reportTimeout = nullptr;
    QSpinBox* m_retries = nullptr;
};

} // namespace vantrel::ui
