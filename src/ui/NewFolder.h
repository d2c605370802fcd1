/*
 * Joins a small fixed-size window to the logic that works on its controls through WidgetControls.
 */
#pragma once

#include "desk/NewFolderLogic.h"
#include "log/MessageSink.h"
#include "ui/TwipsScale.h"
#include "ui/WidgetControls.h"

#include <QWidget>

namespace vantrel::desk {
class MainFormLogic;
}

namespace vantrel::ui {

// The new-folder dialog's controls over its logic.
class NewFolder : public QWidget, public WidgetControls<desk::View> {
    Q_OBJECT
public:
    NewFolder(desk::MainFormLogic& main, log::MessageSink& messages);

    // Closing also deletes the object when its creator has set WA_DeleteOnClose, as the main
    // window does.
    void closeWindow() override { QWidget::close(); }

private:
    TwipsScale m_scale;
    desk::NewFolderLogic m_logic;
};

} // namespace vantrel::ui
