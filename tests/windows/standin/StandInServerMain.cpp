// The stand-in as a local server, busobj.exe: registers itself (/RegServer, /UnregServer) or,
// started by COM, serves one application and ends when its last object is released.
#include "StandInClassFactory.h"
#include "StandInObject.h"
#include "StandInRegistration.h"

#include <cwctype>
#include <string>

namespace {

using namespace vantrel::standin;

std::wstring lowered(std::wstring text) {
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

// The type library is the program's own resource; registering it registers the document's
// dual interface with the type-library marshaler.
HRESULT registerServer() {
    const std::wstring path = modulePath(nullptr);
    if (path.empty() || !registerClass(L"LocalServer32", path))
        return E_FAIL;
    ITypeLib* library = nullptr;
    const HRESULT hr = LoadTypeLibEx(path.c_str(), REGKIND_REGISTER, &library);
    if (library)
        library->Release();
    return hr;
}

HRESULT unregisterServer() {
    unregisterClass();
    ITypeLib* library = nullptr;
    TLIBATTR* attributes = nullptr;
    HRESULT hr = LoadTypeLibEx(modulePath(nullptr).c_str(), REGKIND_NONE, &library);
    if (SUCCEEDED(hr) && SUCCEEDED(hr = library->GetLibAttr(&attributes))) {
        hr = UnRegisterTypeLib(attributes->guid, attributes->wMajorVerNum, attributes->wMinorVerNum,
                               attributes->lcid, attributes->syskind);
        library->ReleaseTLibAttr(attributes);
    }
    if (library)
        library->Release();
    return hr;
}

// Serves one application, then waits until it and everything reached from it is released; a
// server nobody asks within a minute ends too. The class object goes as soon as it has served,
// so the next client starts a server of its own, with its own configuration, whatever the COM
// runtime makes of the single use.
int serve() {
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
        return 1;
    StandInClassFactory factory(true);
    DWORD cookie = 0;
    const HRESULT hr = CoRegisterClassObject(kStandInClassId, &factory, CLSCTX_LOCAL_SERVER,
                                             REGCLS_SINGLEUSE, &cookie);
    if (SUCCEEDED(hr)) {
        for (int waited = 0; !factory.used() && waited < 60000; waited += 5)
            Sleep(5);
        CoRevokeClassObject(cookie);
        while (factory.used() && liveObjects() > 0)
            Sleep(20);
    }
    CoUninitialize();
    return SUCCEEDED(hr) ? 0 : 1;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
    const std::wstring arguments = lowered(commandLine ? commandLine : L"");
    if (arguments.find(L"unregserver") != std::wstring::npos)
        return SUCCEEDED(unregisterServer()) ? 0 : 1;
    if (arguments.find(L"regserver") != std::wstring::npos)
        return SUCCEEDED(registerServer()) ? 0 : 1;
    return serve();
}
