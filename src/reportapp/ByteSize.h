#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::reportapp {

// Reads a size as a person writes it: a whole number of bytes, optionally followed by K, M,
// G or T (either case) for KiB, MiB, GiB or TiB. Answers nothing for zero, for more than a
// TOML integer holds, and for anything else (blanks, signs, fractions, other units). Written
// by hand: CLI11's size validator also takes P, E, "kb", a unit without a number and blanks.
inline std::optional<std::uint64_t> parseByteSize(std::string_view text) {
    constexpr std::uint64_t kLargest = std::numeric_limits<std::int64_t>::max();
    int shift = 0;
    if (!text.empty()) {
        const char last = text.back();
        const char upper = last >= 'a' && last <= 'z' ? static_cast<char>(last - 'a' + 'A') : last;
        const auto unit = std::string_view("KMGT").find(upper);
        if (unit != std::string_view::npos) {
            shift = 10 * static_cast<int>(unit + 1);
            text.remove_suffix(1);
        }
    }
    if (text.empty())
        return std::nullopt;
    std::uint64_t number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9' || number > (kLargest - (c - '0')) / 10)
            return std::nullopt;
        number = number * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (number == 0 || number > (kLargest >> shift))
        return std::nullopt;
    return number << shift;
}

// A size in the largest binary unit it is a whole number of ("16 GiB", "1536 KiB"), or in
// bytes, so a bound reads back as it was given.
inline std::string byteSizeText(std::uint64_t bytes) {
    static constexpr const char* kUnits[] = {"TiB", "GiB", "MiB", "KiB"};
    for (int i = 0; i < 4; ++i) {
        const std::uint64_t unit = std::uint64_t{1} << (10 * (4 - i));
        if (bytes >= unit && bytes % unit == 0)
            return std::to_string(bytes / unit) + " " + kUnits[i];
    }
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

} // namespace vantrel::reportapp
