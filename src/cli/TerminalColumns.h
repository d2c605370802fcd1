#pragma once

#include <cstddef>
#include <string_view>

namespace vantrel::cli {

// The columns a terminal gives one character: none for a combining mark, two for a wide East
// Asian one, one otherwise (where the platform cannot tell, one for every character).
std::size_t characterColumns(char32_t character);

// The columns a UTF-8 text takes on a terminal; a byte that starts no valid sequence takes one.
std::size_t textColumns(std::string_view text);

// The length in bytes of the longest start of a UTF-8 text that takes at most `columns`
// columns, never ending inside a character.
std::size_t fittingLength(std::string_view text, std::size_t columns);

} // namespace vantrel::cli
