/*
 * Converts UTF-8 to UTF-16 and trims it to a unit limit. Conversion comes first because the limit
 * counts UTF-16 units, not bytes.
 */
#include "reportapp/local/XlsText.h"

#include <glib.h>

#include <algorithm>
#include <memory>

namespace vantrel::reportapp::local {

namespace {

struct GFree {
    void operator()(void* memory) const { g_free(memory); }
};

std::u16string toUtf16(std::string_view utf8) {
    // ASCII bytes equal their UTF-16 units, so plain and empty texts are widened directly and
    // never reach GLib.
    if (std::all_of(utf8.begin(), utf8.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return std::u16string(utf8.begin(), utf8.end());
    }
    const auto length = static_cast<gssize>(utf8.size());
    std::unique_ptr<gchar, GFree> valid(g_utf8_make_valid(utf8.data(), length));
    glong units = 0;
    std::unique_ptr<gunichar2, GFree> converted(
        g_utf8_to_utf16(valid.get(), -1, nullptr, &units, nullptr));
    if (!converted) {
        return u"\uFFFD";
    }
    return std::u16string(reinterpret_cast<const char16_t*>(converted.get()),
                          static_cast<std::size_t>(units));
}

} // namespace

std::u16string toXlsText(std::string_view utf8, std::size_t maxUnits) {
    return cutXlsText(toUtf16(utf8), maxUnits);
}

std::u16string cutXlsText(std::u16string text, std::size_t maxUnits) {
    if (text.size() > maxUnits) {
        // With a limit of 3, "ab" plus an emoji is four units; unit 2 is a high surrogate, so only
        // "ab" stays. Testing maxUnits first keeps a limit of 0 from indexing before the text.
        text.resize(maxUnits > 0 && isHighSurrogate(text[maxUnits - 1]) ? maxUnits - 1 : maxUnits);
    }
    return text;
}

} // namespace vantrel::reportapp::local
