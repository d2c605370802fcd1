#pragma once

#include "desk/RunOptions.h"
#include "desk/RunOptionsLogic.h"
#include "ui/WidgetControls.h"

#include <QDialog>

namespace vantrel::ui {

// Edits the time limit per report, the retries, the output name template and the burst
// that every job of the window runs with.
class RunOptionsDialog : public QDialog, public WidgetControls<desk::View> {
    Q_OBJECT
public:
    RunOptionsDialog(const desk::RunOptions& current, QWidget* parent = nullptr);

    // The options as edited.
    desk::RunOptions options() { return m_logic.options(); }
    void closeWindow() override { QDialog::accept(); }

private:
    desk::RunOptionsLogic m_logic;
};

} // namespace vantrel::ui
