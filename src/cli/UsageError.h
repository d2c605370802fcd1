#pragma once

#include <stdexcept>
#include <string>

namespace vantrel::cli {

// A command line that cannot run as given; vantrel-batch prints it with the usage and
// exits with kExitUsage.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace vantrel::cli
