#pragma once

#include <chrono>

namespace vantrel::batch {

// What an unattended run adds around the job: a watchdog, retries and checked outputs.
struct JobOptions {
    // A report whose steps are not done in this time fails; zero waits for ever.
    std::chrono::milliseconds reportTimeout{0};
    // How often a failed report runs again, each time after restarting the application.
    int retries = 0;
    // Fail an export that raised no error but left no file or an empty one.
    bool checkOutputs = false;
};

} // namespace vantrel::batch
