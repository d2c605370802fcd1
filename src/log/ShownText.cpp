/*
 * Finds control bytes and rewrites them as visible escapes; both jobs share isControl, so they
 * agree on what counts.
 */
#include "log/ShownText.h"

#include <algorithm>

namespace vantrel::log {
namespace {

bool isControl(char c) {
    // Where plain char is signed, a UTF-8 byte such as 0xC3 would be negative and pass as below
    // 0x20.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

} // namespace

bool holdsControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(), isControl);
}

std::string shownText(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        if (!isControl(c)) {
            shown.push_back(c);
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        shown += "\\x";
        // High half first: a line feed, 0x0A, ends up as \x0A.
        shown.push_back(kHex[byte >> 4]);
        shown.push_back(kHex[byte & 0xF]);
    }
    return shown;
}

std::string quotedText(std::string_view text) {
    return '"' + shownText(text) + '"';
}

} // namespace vantrel::log
