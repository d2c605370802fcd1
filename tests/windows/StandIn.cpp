#include "StandIn.h"

#include <windows.h>

#include <algorithm>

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
    lines.erase(std::remove(lines.begin(), lines.end(), "create"), lines.end());
    return lines;
}

} // namespace vantrel::windows_test
