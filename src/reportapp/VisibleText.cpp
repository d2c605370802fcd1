/*
 * Replaces control bytes by visible escapes and copies the other bytes unchanged, those of UTF-8
 * sequences included.
 */
#include "reportapp/VisibleText.h"

namespace vantrel::reportapp {

bool isControlCharacter(char c) {
    // A plain char may be signed: unconverted, the byte 0xC3 would be negative and count as below
    // 0x20.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

std::string visibleText(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string shown;
    for (const char c : text) {
        if (!isControlCharacter(c)) {
            shown.push_back(c);
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        // The high half comes first, so a tab becomes \x09.
        shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
    }
    return shown;
}

} // namespace vantrel::reportapp
