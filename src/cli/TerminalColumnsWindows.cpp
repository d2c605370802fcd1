#include "cli/TerminalColumns.h"

#include <windows.h>

namespace vantrel::cli {

// A console gives each UTF-16 unit a cell of its own, combining marks included, so no character
// counts less than one and one outside the basic plane counts two; the character classes of
// the system mark the wide East Asian ones.
std::size_t characterColumns(char32_t character) {
    if (character < 0x1100)
        return 1;
    if (character > 0xFFFF)
        return 2;
    const wchar_t unit = static_cast<wchar_t>(character);
    WORD type = 0;
    if (!GetStringTypeW(CT_CTYPE3, &unit, 1, &type) || (type & C3_HALFWIDTH))
        return 1;
    return (type & (C3_FULLWIDTH | C3_IDEOGRAPH | C3_HIRAGANA | C3_KATAKANA)) ? 2 : 1;
}

} // namespace vantrel::cli
