#pragma once

#include "reportapp/Engines.h"
#include "reportapp/ReportApplication.h"
#include "reportapp/ResultStoreLimits.h"
#include "reportapp/WarningSink.h"

#include <memory>
#include <string>

// The engines this platform builds; EnginesPosix.cpp or EnginesWindows.cpp defines them.
namespace vantrel::reportapp::platform {

Engine defaultEngine();

// Each throws std::invalid_argument when that engine is not built here.
std::unique_ptr<ReportApplicationFactory> makeLocalFactory(const std::string& profileFolder,
                                                           const ResultStoreLimits& limits,
                                                           const WarningSink& warnings,
                                                           const RowsWrittenSink& rowsWritten);
std::unique_ptr<ReportApplicationFactory> makeComFactory();

} // namespace vantrel::reportapp::platform
