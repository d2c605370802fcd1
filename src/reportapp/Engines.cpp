/*
 * Passes the choice of engine on to the platform functions, which either build the factory or
 * throw.
 */
#include "reportapp/Engines.h"

#include "reportapp/EnginePlatform.h"

#include <stdexcept>

namespace vantrel::reportapp {

Engine defaultEngine() {
    return platform::defaultEngine();
}

std::unique_ptr<ReportApplicationFactory> makeFactory(const EngineOptions& options) {
    switch (options.engine.value_or(defaultEngine())) {
    case Engine::Local:
        return platform::makeLocalFactory(options.profileFolder, options.resultStore,
                                          options.warnings, options.rowsWritten);
    case Engine::Com:
        return platform::makeComFactory();
    }
    // Reached only by a value that is no named Engine, such as one cast from an integer.
    throw std::invalid_argument("Unknown report engine");
}

} // namespace vantrel::reportapp
