#include "cli/TerminalColumns.h"

namespace vantrel::cli {
namespace {

struct Character {
    char32_t value;
    std::size_t length; // in bytes
};

// The character that starts at `at`; a byte that starts no valid sequence stands alone, as
// U+FFFD.
Character characterAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    char32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        return {0xFFFD, 1};
    }
    if (at + length > text.size())
        return {0xFFFD, 1};
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if ((byte & 0xC0) != 0x80)
            return {0xFFFD, 1};
        value = (value << 6) | (byte & 0x3F);
    }
    return {value, length};
}

} // namespace

std::size_t textColumns(std::string_view text) {
    std::size_t columns = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Character character = characterAt(text, at);
        columns += characterColumns(character.value);
        at += character.length;
    }
    return columns;
}

std::size_t fittingLength(std::string_view text, std::size_t columns) {
    std::size_t taken = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const Character character = characterAt(text, at);
        const std::size_t width = characterColumns(character.value);
        if (taken + width > columns)
            break;
        taken += width;
        at += character.length;
    }
    return at;
}

} // namespace vantrel::cli
