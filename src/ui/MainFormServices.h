#pragma once

#include "batch/Clock.h"
#include "env/ConnectionFolder.h"
#include "env/ProcessTable.h"
#include "log/MessageSink.h"
#include "reportapp/ReportApplication.h"
#include "ui/JobFileChooser.h"
#include "ui/PromptReaderStore.h"

#include <QString>
#include <QStringList>

namespace vantrel::ui {

// What the main window works with; the program gives the machine's, tests give doubles.
// Each must outlive the window.
struct MainFormServices {
    reportapp::ReportApplicationFactory& factory;
    env::ProcessTable& processes;
    env::ConnectionFolder& connections;
    log::MessageSink& messages;
    PromptReaderStore& promptReader;
    batch::Clock& clock;
    JobFileChooser& jobFiles;
    QStringList drives;  // the drive lists' entries
    QString startFolder; // what the folder and file lists show first
};

} // namespace vantrel::ui
