#pragma once

#include "reportapp/ReportApplication.h"
#include "reportapp/ResultStoreLimits.h"
#include "reportapp/RowsWrittenSink.h"
#include "reportapp/WarningSink.h"

#include <memory>
#include <optional>
#include <string>

namespace vantrel::reportapp {

// The report applications a front end can drive: the embedded engine or the desktop
// application's automation server.
enum class Engine { Local, Com };

// Which report application a front end drives.
struct EngineOptions {
    // None: the platform default, com on Windows and local elsewhere.
    std::optional<Engine> engine;
    // The embedded engine's profile folder; empty means the user's home.
    std::string profileFolder;
    // The embedded engine's bounds on the rows of one refresh.
    ResultStoreLimits resultStore;
    // Where the embedded engine's warnings go; empty drops them.
    WarningSink warnings = {};
    // Where the embedded engine tells the rows an export has written; empty tells nothing.
    RowsWrittenSink rowsWritten = {};
};

// The platform's default engine.
Engine defaultEngine();

// The factory for the chosen engine; throws std::invalid_argument for an engine that is not
// built on this platform.
std::unique_ptr<ReportApplicationFactory> makeFactory(const EngineOptions& options);

} // namespace vantrel::reportapp
