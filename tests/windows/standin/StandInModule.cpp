// The entry points of the stand-in automation server DLL and its registration under the
// report application's ProgID.
#include "StandInClassFactory.h"
#include "StandInObject.h"
#include "StandInRegistration.h"

namespace {

HMODULE g_module = nullptr;
vantrel::standin::StandInClassFactory g_factory;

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
    const std::wstring path = vantrel::standin::modulePath(g_module);
    return !path.empty() && vantrel::standin::registerClass(L"InprocServer32", path, L"Both")
               ? S_OK
               : E_FAIL;
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() {
    vantrel::standin::unregisterClass();
    return S_OK;
}
