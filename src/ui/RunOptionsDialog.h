#pragma once

#include "batch/JobOptions.h"

#include <QDialog>

class QDoubleSpinBox;
class QSpinBox;

namespace vantrel::ui {

// Edits the watchdog and the retries that every job of the window runs with.
class RunOptionsDialog : public QDialog {
    Q_OBJECT
public:
    RunOptionsDialog(const batch::JobOptions& options, QWidget* parent = nullptr);

    // The options as edited; a timeout left as shown keeps its exact value.
    batch::JobOptions options() const;

private:
    batch::JobOptions m_initial;
    double m_shownTimeout = 0.0; // the initial timeout as the box rounds it
    QDoubleSpinBox* m_reportTimeout = nullptr;
    QSpinBox* m_retries = nullptr;
};

} // namespace vantrel::ui
