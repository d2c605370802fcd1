/*
 * Passes text to and from paths as char8_t, which std::filesystem reads as UTF-8 instead of the
 * system's narrow encoding.
 */
#include "env/Utf8Path.h"

namespace vantrel::env {

std::filesystem::path utf8Path(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string utf8Text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace vantrel::env
