#include "reportapp/EnginePlatform.h"

#include <stdexcept>

namespace vantrel::reportapp::platform {

std::string defaultEngine() {
    return "local";
}

std::unique_ptr<ReportApplicationFactory> makeLocalFactory(const std::string&) {
    throw std::invalid_argument("The embedded engine \"local\" is not built yet");
}

std::unique_ptr<ReportApplicationFactory> makeComFactory() {
    throw std::invalid_argument("The automation engine \"com\" is built on Windows only");
}

} // namespace vantrel::reportapp::platform
