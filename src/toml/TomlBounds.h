#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::tomltext {

// Where a text breaks one of the bounds, and which; line 0 when no place applies.
struct TomlBoundsBreach {
    std::size_t line = 0;
    std::size_t column = 0;
    std::string what;

    bool operator==(const TomlBoundsBreach&) const = default;
};

// The bounds a TOML text is held to before the parser sees it, which recurses as deep as the
// text nests and would run out of stack on a hostile file.
class TomlBounds {
public:
    static constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;
    static constexpr std::size_t kMaxKeyParts = 64;
    static constexpr std::size_t kMaxNesting = 32;

    // Scans the text once, skipping strings and comments; the first breach, if any.
    static std::optional<TomlBoundsBreach> check(std::string_view text);
    // What a text or file over kMaxBytes is told: "it is larger than 4 MiB".
    static std::string tooLargeText();
};

} // namespace vantrel::tomltext
