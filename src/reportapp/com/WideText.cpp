/*
 * Converts text between UTF-16 and 8-bit code pages with the Windows calls. Each conversion calls
 * the system twice, first to measure and then to fill a string of that size. Text in a code page
 * reaches UTF-8 by way of UTF-16, except US-ASCII, which is handled byte by byte.
 */
#include "reportapp/com/WideText.h"

#include <windows.h>

#include <limits>
#include <stdexcept>

namespace vantrel::reportapp::com {
namespace {

constexpr unsigned kUsAscii = 20127;

// The Windows calls take lengths as int, so a larger size must be refused before the cast.
int checkedLength(std::size_t size) {
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw std::length_error("Text too long for a Windows text conversion");
    return static_cast<int>(size);
}

std::wstring decode(std::string_view bytes, UINT codePage) {
    // The system call fails on a length of zero, so empty text has to return before it.
    if (bytes.empty())
        return {};
    const int length = checkedLength(bytes.size());
    const int needed = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    if (needed <= 0)
        throw std::runtime_error("Cannot decode text in code page " + std::to_string(codePage));
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), length, wide.data(), needed);
    return wide;
}

} // namespace

std::wstring toWide(std::string_view utf8) {
    return decode(utf8, CP_UTF8);
}

std::string toUtf8(std::wstring_view wide) {
    if (wide.empty())
        return {};
    const int length = checkedLength(wide.size());
    const int needed =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        throw std::runtime_error("Cannot encode text as UTF-8");
    std::string utf8(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), needed, nullptr, nullptr);
    return utf8;
}

std::string codePageToUtf8(std::string_view bytes, unsigned codePage) {
    if (codePage != kUsAscii)
        return toUtf8(decode(bytes, codePage));
    // The system's US-ASCII drops the eighth bit; a byte that is no ASCII is no text at all.
    std::string text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        // Where char is signed, byte 0xE9 is negative and would pass as ASCII without the cast.
        if (static_cast<unsigned char>(byte) < 0x80)
            text.push_back(byte);
        else
            text.append("\xEF\xBF\xBD");
    }
    return text;
}

} // namespace vantrel::reportapp::com
