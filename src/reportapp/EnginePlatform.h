#pragma once

#include "reportapp/Engines.h"
#include "reportapp/ReportApplication.h"

#include <memory>
#include <string>

// The engines this platform builds; EnginesPosix.cpp or EnginesWindows.cpp defines them.
namespace vantrel::reportapp::platform {

Engine defaultEngine();

// Each throws std::invalid_argument when that engine is not built here.
std::unique_ptr<ReportApplicationFactory> makeLocalFactory(const std::string& profileFolder);
std::unique_ptr<ReportApplicationFactory> makeComFactory();

} // namespace vantrel::reportapp::platform
