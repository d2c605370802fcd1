#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel::reportapp::local {

// The UTF-16 code units of a UTF-8 text as a workbook stores it: invalid bytes become
// U+FFFD, and the text is cut to at most maxUnits without splitting a surrogate pair.
std::u16string toXlsText(std::string_view utf8, std::size_t maxUnits);

// Cuts UTF-16 text to at most maxUnits without splitting a surrogate pair.
std::u16string cutXlsText(std::u16string text, std::size_t maxUnits);

inline bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

} // namespace vantrel::reportapp::local
