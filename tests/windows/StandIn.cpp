#include "StandIn.h"

#include "standin/StandInClassFactory.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace vantrel::windows_test {

void StandIn::configure(const std::string& configuration) const {
    m_folder.write("standin.cfg", configuration);
    m_folder.write("calls.log", "");
    SetEnvironmentVariableW(L"VANTREL_STANDIN_CONFIG",
                            (m_folder.path() / L"standin.cfg").wstring().c_str());
    SetEnvironmentVariableW(L"VANTREL_STANDIN_LOG",
                            (m_folder.path() / L"calls.log").wstring().c_str());
}

std::vector<std::string> StandIn::calls() const {
    std::vector<std::string> lines = m_folder.lines("calls.log");
    // Only lines that are exactly "create" are dropped; the rest keep their order.
    lines.erase(std::remove(lines.begin(), lines.end(), "create"), lines.end());
    return lines;
}

bool StandIn::acrossProcesses() {
    wchar_t kind[16] = {};
    const DWORD length = GetEnvironmentVariableW(L"VANTREL_STANDIN_SERVER", kind, 16);
    // Length is 0 when the variable is unset and at least 16 when the value doesn't fit, so both
    // count as in-process.
    const bool local = length > 0 && length < 16 && std::wstring(kind) == L"local";
    wchar_t id[64] = {};
    StringFromGUID2(standin::kStandInClassId, id, 64);
    const std::wstring key =
        std::wstring(L"CLSID\\") + id + (local ? L"\\LocalServer32" : L"\\InprocServer32");
    HKEY handle = nullptr;
    // A missing registration throws here, instead of surfacing later as an unclear COM failure.
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        throw std::runtime_error(std::string("The stand-in is not registered as ") +
                                 (local ? "a local server" : "an in-process server"));
    RegCloseKey(handle);
    return local;
}

std::string StandIn::slotFailureText(const std::string& description) {
    return acrossProcesses() ? "Error 0x80041002" : description;
}

} // namespace vantrel::windows_test
