#pragma once

#include "batch/TokenError.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::batch {

// Gives the text of the token between braces ("today", "prompt:Region"); none when the
// token is unknown.
using TokenResolver = std::function<std::optional<std::string>(std::string_view token)>;

// Replaces each {token} of a text by what the resolver gives for it; "{{" and "}}" stand for
// braces. Throws TokenError for an unknown token, an unclosed "{" or a lone "}".
std::string expandTokens(std::string_view text, const TokenResolver& resolve);

} // namespace vantrel::batch
