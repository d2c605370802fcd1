/*
 * Makes the automation engine the default and the only one that can be built here. The profile
 * folder, limits and sinks go unread, since makeLocalFactory() throws whatever they hold.
 */
#include "reportapp/EnginePlatform.h"

#include "reportapp/com/ComApplicationFactory.h"

#include <stdexcept>

namespace vantrel::reportapp::platform {

Engine defaultEngine() {
    return Engine::Com;
}

std::unique_ptr<ReportApplicationFactory> makeLocalFactory(const std::string&,
                                                           const ResultStoreLimits&,
                                                           const WarningSink&,
                                                           const RowsWrittenSink&) {
    throw std::invalid_argument("The embedded engine \"local\" is not built on Windows");
}

std::unique_ptr<ReportApplicationFactory> makeComFactory() {
    return std::make_unique<com::ComApplicationFactory>();
}

} // namespace vantrel::reportapp::platform
