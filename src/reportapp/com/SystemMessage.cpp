/*
 * Looks up a system error code with FormatMessageW and returns its text as UTF-8, or the code as
 * eight hexadecimal digits when no text is left.
 */
#include "reportapp/com/SystemMessage.h"

#include "reportapp/com/WideText.h"

#include <windows.h>

#include <cstdio>
#include <memory>

namespace vantrel::reportapp::com {
namespace {

struct LocalDeleter {
    void operator()(wchar_t* text) const { LocalFree(text); }
};

} // namespace

std::string systemMessage(std::uint32_t code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // FormatMessageW allocates this buffer itself, so it must go back through LocalFree; the owner
    // does that even when toUtf8 throws.
    const std::unique_ptr<wchar_t, LocalDeleter> owner(buffer);
    std::wstring text(buffer ? buffer : L"", buffer ? length : 0);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    if (!text.empty())
        return toUtf8(text);
    char number[32];
    std::snprintf(number, sizeof number, "Error 0x%08lX", static_cast<unsigned long>(code));
    return number;
}

} // namespace vantrel::reportapp::com
