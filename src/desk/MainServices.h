#pragma once

#include "batch/Clock.h"
#include "desk/PromptReaderStore.h"
#include "env/ConnectionFolder.h"
#include "env/ProcessTable.h"
#include "log/MessageSink.h"
#include "reportapp/Engines.h"
#include "reportapp/ReportApplication.h"

#include <optional>
#include <string>
#include <vector>

namespace vantrel::desk {

// What the main window works with; the program gives the machine's, tests give doubles.
// Each must outlive the window.
struct MainServices {
    reportapp::ReportApplicationFactory& factory;
    env::ProcessTable& processes;
    env::ConnectionFolder& connections;
    log::MessageSink& messages;
    PromptReaderStore& promptReader;
    batch::Clock& clock;
    std::vector<std::string> drives; // the drive lists' entries
    std::string startFolder;         // what the folder and file lists show first
    // The report application the window was started with (none: the platform's default)
    // and the embedded engine's profile (empty: home); a saved job names the same.
    std::optional<reportapp::Engine> engine;
    std::string profile;
};

} // namespace vantrel::desk
