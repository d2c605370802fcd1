// The entry points of the stand-in automation server DLL and its registration under the
// report application's ProgID.
#include "StandInClassFactory.h"
#include "StandInObject.h"

#include <string>

namespace {

HMODULE g_module = nullptr;
vantrel::standin::StandInClassFactory g_factory;

const wchar_t* const kProgId = L"BusinessObjects.Application";

std::wstring classIdText() {
    wchar_t text[64] = {};
    StringFromGUID2(vantrel::standin::kStandInClassId, text, 64);
    return text;
}

bool setValue(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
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

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID classId, REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (classId != vantrel::standin::kStandInClassId)
        return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(iid, object);
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() {
    return S_FALSE;
}

// The number of stand-in objects still alive, for the tests' leak checks.
extern "C" long STDAPICALLTYPE StandInLiveObjects() {
    return vantrel::standin::liveObjects();
}

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(g_module, path, MAX_PATH);
    if (length == 0 || length == MAX_PATH)
        return E_FAIL;
    const std::wstring classKey = L"CLSID\\" + classIdText();
    const bool done = setValue(kProgId, nullptr, L"Vantrel stand-in report application") &&
                      setValue(std::wstring(kProgId) + L"\\CLSID", nullptr, classIdText()) &&
                      setValue(classKey, nullptr, L"Vantrel stand-in report application") &&
                      setValue(classKey + L"\\ProgID", nullptr, kProgId) &&
                      setValue(classKey + L"\\InprocServer32", nullptr, path) &&
                      setValue(classKey + L"\\InprocServer32", L"ThreadingModel", L"Both");
    return done ? S_OK : E_FAIL;
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() {
    const std::wstring classKey = L"CLSID\\" + classIdText();
    RegDeleteTreeW(HKEY_CLASSES_ROOT, classKey.c_str());
    RegDeleteTreeW(HKEY_CLASSES_ROOT, kProgId);
    return S_OK;
}
