#include "env/Cms.h"

#include <string_view>

namespace vantrel::env {

std::string GetCMS(const std::vector<std::string>& lines) {
    constexpr std::string_view key = kCmsKey;
    for (const std::string& line : lines) {
        const std::string_view text = line;
        const auto first = text.find('=');
        // A line without "=" is a single piece with no value, so even the bare key is none.
        if (first == std::string_view::npos || text.substr(0, first) != key)
            continue;
        const std::string_view rest = text.substr(first + 1);
        return std::string(rest.substr(0, rest.find('=')));
    }
    return {};
}

} // namespace vantrel::env
