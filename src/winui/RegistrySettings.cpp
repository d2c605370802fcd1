/*
 * Stores settings as string values under HKEY_CURRENT_USER. Reading and writing both split the key
 * with place(), so a value is found again where it was put.
 */
#include "winui/RegistrySettings.h"

#include "reportapp/com/WideText.h"

#include <windows.h>

namespace vantrel::winui {
namespace {

using reportapp::com::toUtf8;
using reportapp::com::toWide;

// The subkey below the root and the value's name, split at the key's last "/".
std::pair<std::wstring, std::wstring> place(const std::wstring& root, const std::string& key) {
    const std::size_t slash = key.rfind('/');
    // A key without a slash is a value of the root itself; "a/b/c" becomes the value "c" in
    // root\a\b.
    if (slash == std::string::npos)
        return {root, toWide(key)};
    std::wstring subkey = toWide(key.substr(0, slash));
    for (wchar_t& c : subkey)
        if (c == L'/')
            c = L'\\';
    return {root + L"\\" + subkey, toWide(key.substr(slash + 1))};
}

} // namespace

std::string RegistrySettings::value(const std::string& key) {
    const auto [subkey, name] = place(m_root, key);
    DWORD size = 0;
    // The first call only asks for the size in bytes, closing null included. A missing value or
    // one of another type gives an empty string, just as a stored empty text does.
    if (RegGetValueW(HKEY_CURRENT_USER, subkey.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr,
                     nullptr, &size) != ERROR_SUCCESS ||
        size < sizeof(wchar_t))
        return {};
    std::wstring text(size / sizeof(wchar_t), L'\0');
    if (RegGetValueW(HKEY_CURRENT_USER, subkey.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr,
                     text.data(), &size) != ERROR_SUCCESS)
        return {};
    // Drops the closing null, which the size counted.
    text.resize(wcsnlen(text.c_str(), text.size()));
    return toUtf8(text);
}

void RegistrySettings::setValue(const std::string& key, const std::string& value) {
    const auto [subkey, name] = place(m_root, key);
    const std::wstring text = toWide(value);
    // Creates the subkey when it is missing. The size is in bytes with the closing null: "abc"
    // takes (3 + 1) * 2 = 8.
    RegSetKeyValueW(HKEY_CURRENT_USER, subkey.c_str(), name.c_str(), REG_SZ, text.c_str(),
                    static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

} // namespace vantrel::winui
