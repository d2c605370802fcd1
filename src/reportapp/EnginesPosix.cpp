/*
 * Makes the embedded engine the default and the only one that can be built here; asking for the
 * automation engine throws before any application is created.
 */
#include "reportapp/EnginePlatform.h"

#include "reportapp/local/LocalApplicationFactory.h"

#include <stdexcept>

namespace vantrel::reportapp::platform {

Engine defaultEngine() {
    return Engine::Local;
}

std::unique_ptr<ReportApplicationFactory> makeLocalFactory(const std::string& profileFolder,
                                                           const ResultStoreLimits& limits,
                                                           const WarningSink& warnings,
                                                           const RowsWrittenSink& rowsWritten) {
    // The limits and both sinks go through as given. localDateTimeNow is handed over by name and
    // is not called here.
    return std::make_unique<local::LocalApplicationFactory>(profileFolder, limits, warnings,
                                                            local::localDateTimeNow, rowsWritten);
}

std::unique_ptr<ReportApplicationFactory> makeComFactory() {
    throw std::invalid_argument("The automation engine \"com\" is built on Windows only");
}

} // namespace vantrel::reportapp::platform
