#pragma once

#include "ui/JobFileChooser.h"

namespace vantrel::ui {

// Chooses job files with the platform's file dialogs, over the active window.
class DialogJobFileChooser : public JobFileChooser {
public:
    QString openPath() override;
    QString savePath() override;
};

} // namespace vantrel::ui
