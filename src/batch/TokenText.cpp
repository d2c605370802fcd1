/*
 * Expands tokens in one pass from left to right, copying plain text and asking the resolver for
 * each token. Any error throws, so no partly expanded text is returned.
 */
#include "batch/TokenText.h"

namespace vantrel::batch {

std::string expandTokens(std::string_view text, const TokenResolver& resolve) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool doubled = i + 1 < text.size() && text[i + 1] == c;
        if (c == '}') {
            if (!doubled)
                throw TokenError("a \"}\" closes no token; write \"}}\" for a brace");
            out += '}';
            ++i;
        } else if (c != '{') {
            out += c;
        } else if (doubled) {
            out += '{';
            ++i;
        } else {
            // The first "}" ends the token, so a name cannot contain one. "{}" hands the resolver
            // an empty name.
            const std::size_t close = text.find('}', i + 1);
            if (close == std::string_view::npos)
                throw TokenError("\"" + std::string(text.substr(i)) +
                                 "\" has no closing \"}\"; write \"{{\" for a brace");
            const std::string_view token = text.substr(i + 1, close - i - 1);
            const std::optional<std::string> value = resolve(token);
            if (!value)
                throw TokenError("{" + std::string(token) +
                                 "} is no known token; write \"{{\" and \"}}\" for braces");
            // The value is not scanned again, so braces inside it stay as they are.
            out += *value;
            // The loop's own increment then steps past the closing brace.
            i = close;
        }
    }
    return out;
}

} // namespace vantrel::batch
