/*
 * Walks a UTF-8 text character by character, with decodeUtf8 moving the index past each one, and
 * adds up widths.
 */
#include "cli/TerminalColumns.h"

#include "log/Utf8Decoding.h"

namespace vantrel::cli {

std::size_t textColumns(std::string_view text) {
    std::size_t columns = 0;
    for (std::size_t at = 0; at < text.size();)
        columns += characterColumns(log::decodeUtf8(text, at));
    return columns;
}

std::size_t fittingLength(std::string_view text, std::size_t columns) {
    std::size_t taken = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t next = at;
        const std::size_t width = characterColumns(log::decodeUtf8(text, next));
        // With 4 of 5 columns taken, a character of width 2 stays out, while a combining mark of
        // width 0 still fits.
        if (taken + width > columns)
            break;
        taken += width;
        at = next;
    }
    return at;
}

} // namespace vantrel::cli
