#pragma once

#include "reportapp/ReportApplication.h"
#include "reportapp/ResultStoreLimits.h"
#include "reportapp/WarningSink.h"

#include <memory>
#include <string>

namespace vantrel::reportapp {

// Which report application a front end drives.
struct EngineOptions {
    // "local", "com", or empty for the platform default: com on Windows, local elsewhere.
    std::string engine;
    // The embedded engine's profile folder; empty means the user's home.
    std::string profileFolder;
    // The embedded engine's bounds on the rows of one refresh.
    ResultStoreLimits resultStore;
    // Where the embedded engine's warnings go; empty drops them.
    WarningSink warnings = {};
};

// The platform default engine's name.
std::string defaultEngine();

// The factory for the chosen engine; throws std::invalid_argument for an engine that is
// unknown or not built on this platform.
std::unique_ptr<ReportApplicationFactory> makeFactory(const EngineOptions& options);

} // namespace vantrel::reportapp
