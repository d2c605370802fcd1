/*
 * Decodes one character per call: the lead byte gives the length, each continuation byte adds six
 * bits, and the value is checked last.
 */
#include "log/Utf8Decoding.h"

namespace vantrel::log {

char32_t decodeUtf8(std::string_view text, std::size_t& at) {
    constexpr char32_t kReplacement = 0xFFFD;
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80)
        return lead;
    int length = 0;
    char32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 3;
        code = lead & 0x07;
    } else {
        return kReplacement;
    }
    // A broken sequence rewinds to here, so the next call tries the byte after the lead as a new
    // start.
    const std::size_t start = at;
    for (int i = 0; i < length; ++i) {
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
            at = start;
            return kReplacement;
        }
        // E2 82 AC grows from 0x2 to 0x82 to 0x20AC, the euro sign.
        code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    // Indexed by the number of continuation bytes: C0 80 gives 0, below 0x80, and is refused as
    // overlong.
    static const char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return kReplacement;
    return code;
}

} // namespace vantrel::log
