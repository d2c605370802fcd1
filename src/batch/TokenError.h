#pragma once

#include <stdexcept>
#include <string>

namespace vantrel::batch {

// A text with tokens that cannot be expanded: an unknown token, an unclosed brace, a format
// that is no date format. The message names the token and says what is wrong.
class TokenError : public std::runtime_error {
public:
    explicit TokenError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace vantrel::batch
