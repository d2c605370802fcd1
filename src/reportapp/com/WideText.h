#pragma once

#include <string>
#include <string_view>

namespace vantrel::reportapp::com {

// UTF-8 to UTF-16 for the system's wide calls; malformed bytes become U+FFFD.
std::wstring toWide(std::string_view utf8);
// UTF-16 from the system back to UTF-8; lone surrogates become U+FFFD.
std::string toUtf8(std::wstring_view wide);
// 8-bit text in the given Windows code page (CP_ACP for the ANSI one) to UTF-8; in US-ASCII
// (20127) a byte above 0x7F becomes U+FFFD.
std::string codePageToUtf8(std::string_view bytes, unsigned codePage);

} // namespace vantrel::reportapp::com
