#include "reportapp/EnginePlatform.h"

#include <stdexcept>

namespace vantrel::reportapp::platform {

std::string defaultEngine() {
    return "com";
}

std::unique_ptr<ReportApplicationFactory> makeLocalFactory(const std::string&) {
    throw std::invalid_argument("The embedded engine \"local\" is not built on Windows");
}

std::unique_ptr<ReportApplicationFactory> makeComFactory() {
    throw std::invalid_argument("The automation engine \"com\" is not built yet");
}

} // namespace vantrel::reportapp::platform
