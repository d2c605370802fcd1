#pragma once

#include "desk/PromptLogonLogic.h"
#include "desk/PromptReaderStore.h"
#include "log/MessageSink.h"
#include "ui/WidgetControls.h"

#include <QDialog>

namespace vantrel::ui {

// The prompt reader's logon dialog: its fields over its logic.
class PromptLogonDialog : public QDialog, public WidgetControls<desk::View> {
    Q_OBJECT
public:
    PromptLogonDialog(desk::PromptReaderStore& store, log::MessageSink& messages,
                      QWidget* parent = nullptr);

    void accept() override { m_logic.accept(); }
    void closeWindow() override { QDialog::accept(); }

private:
    desk::PromptLogonLogic m_logic;
};

} // namespace vantrel::ui
