#include "StandInRegistration.h"

#include "StandInClassFactory.h"

namespace vantrel::standin {
namespace {

const wchar_t* const kProgId = L"BusinessObjects.Application";
const wchar_t* const kTitle = L"Vantrel stand-in report application";

std::wstring classKey() {
    wchar_t text[64] = {};
    StringFromGUID2(kStandInClassId, text, 64);
    return std::wstring(L"CLSID\\") + text;
}

bool setClassesValue(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
    HKEY handle = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle,
                        nullptr) != ERROR_SUCCESS)
        return false;
    const LONG status =
        RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
    return status == ERROR_SUCCESS;
}

} // namespace

bool registerClass(const std::wstring& serverKind, const std::wstring& path,
                   const wchar_t* threadingModel) {
    const std::wstring key = classKey();
    const wchar_t* other =
        serverKind == L"LocalServer32" ? L"\\InprocServer32" : L"\\LocalServer32";
    RegDeleteTreeW(HKEY_CLASSES_ROOT, (key + other).c_str());
    const std::wstring id = key.substr(6);
    return setClassesValue(kProgId, nullptr, kTitle) &&
           setClassesValue(std::wstring(kProgId) + L"\\CLSID", nullptr, id) &&
           setClassesValue(key, nullptr, kTitle) &&
           setClassesValue(key + L"\\ProgID", nullptr, kProgId) &&
           setClassesValue(key + L"\\" + serverKind, nullptr, path) &&
           (!threadingModel ||
            setClassesValue(key + L"\\" + serverKind, L"ThreadingModel", threadingModel));
}

void unregisterClass() {
    RegDeleteTreeW(HKEY_CLASSES_ROOT, classKey().c_str());
    RegDeleteTreeW(HKEY_CLASSES_ROOT, kProgId);
}

std::wstring modulePath(HMODULE module) {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    if (length == 0 || length == MAX_PATH)
        return {};
    return std::wstring(path, length);
}

} // namespace vantrel::standin
