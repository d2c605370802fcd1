#include "reportapp/Engines.h"

#include "reportapp/EnginePlatform.h"

#include <stdexcept>

namespace vantrel::reportapp {

std::string defaultEngine() {
    return platform::defaultEngine();
}

std::unique_ptr<ReportApplicationFactory> makeFactory(const EngineOptions& options) {
    const std::string engine = options.engine.empty() ? defaultEngine() : options.engine;
    if (engine == "local")
        return platform::makeLocalFactory(options.profileFolder, options.resultStore,
                                          options.warnings);
    if (engine == "com")
        return platform::makeComFactory();
    throw std::invalid_argument("Unknown report engine \"" + engine +
                                "\"; choose \"local\" or \"com\"");
}

} // namespace vantrel::reportapp
