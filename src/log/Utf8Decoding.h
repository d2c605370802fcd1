#pragma once

#include <cstddef>
#include <string_view>

namespace vantrel::log {

// The character whose UTF-8 sequence starts at `at`, moving `at` past it. A byte that starts
// no valid sequence, a cut one, an overlong form or a surrogate gives U+FFFD; `at` then moves
// past the lead byte alone unless the whole sequence was read. `at` must be below the size.
char32_t decodeUtf8(std::string_view text, std::size_t& at);

} // namespace vantrel::log
