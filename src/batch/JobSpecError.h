#pragma once

#include <stdexcept>
#include <string>

namespace vantrel::batch {

// A job that cannot run as stated: a source folder that is missing or cannot be listed, a
// named report that is not in it, more prompt values than the table holds. The message
// names what is wrong and where.
class JobSpecError : public std::runtime_error {
public:
    explicit JobSpecError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace vantrel::batch
