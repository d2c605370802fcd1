#pragma once

#include "desk/MainServices.h"
#include "ui/JobFileChooser.h"

namespace vantrel::ui {

// What the main window works with: its logic's services and the job file dialogs. Each
// must outlive the window.
struct MainFormServices {
    desk::MainServices window;
    JobFileChooser& jobFiles;
};

} // namespace vantrel::ui
