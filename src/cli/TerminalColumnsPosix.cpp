#include "cli/TerminalColumns.h"

#include <clocale>
#include <cwchar>
#include <locale.h>

namespace vantrel::cli {

std::size_t characterColumns(char32_t character) {
    // wcwidth reads the character classes of the thread's locale, which is "C" unless the
    // program sets one; the UTF-8 one built into the C library knows every character.
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    if (!utf8)
        return 1;
    const locale_t before = uselocale(utf8);
    const int width = wcwidth(static_cast<wchar_t>(character));
    uselocale(before);
    return width < 0 ? 1 : static_cast<std::size_t>(width);
}

} // namespace vantrel::cli
