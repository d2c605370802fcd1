#include "toml/TomlBounds.h"

#include <toml++/toml.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using vantrel::tomltext::TomlBounds;

namespace {

// The deepest chain of tables and arrays below the root, walked without recursion.
std::size_t depthOf(const toml::table& root) {
    std::size_t deepest = 0;
    std::vector<std::pair<const toml::node*, std::size_t>> open{{&root, 0}};
    while (!open.empty()) {
        const auto [node, depth] = open.back();
        open.pop_back();
        deepest = std::max(deepest, depth);
        if (const toml::table* table = node->as_table())
            for (const auto& entry : *table)
                open.emplace_back(&entry.second, depth + 1);
        else if (const toml::array* array = node->as_array())
            for (const toml::node& element : *array)
                open.emplace_back(&element, depth + 1);
    }
    return deepest;
}

} // namespace

// Checks that the pre-scan counts what the parser builds: a text it lets through never
// nests deeper than its bounds allow (a header's parts, each maybe an array of tables, then
// a key's parts, counting inline tables, then arrays).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (TomlBounds::check(text))
        return 0;
    const std::size_t allowed =
        2 * TomlBounds::kMaxKeyParts + TomlBounds::kMaxKeyParts + TomlBounds::kMaxNesting;
    try {
        const toml::table root = toml::parse(text, std::string("/fuzz/input.toml"));
        if (depthOf(root) > allowed)
            std::abort();
    } catch (const toml::parse_error&) {
    }
    return 0;
}
