#pragma once

#include "TempFolder.h"

#include <string>
#include <vector>

namespace vantrel::windows_test {

// The stand-in server's configuration and call log, kept in a test's folder and named to
// the server (and to the programs the test starts) through the environment.
class StandIn {
public:
    explicit StandIn(const TempFolder& folder) : m_folder(folder) {}

    void configure(const std::string& configuration) const;
    // The calls the server received since it was configured, without the creation lines.
    std::vector<std::string> calls() const;

    // Whether the server runs in its own process (busobj.exe) rather than in the caller's, as
    // VANTREL_STANDIN_SERVER=local says; throws when the registration disagrees.
    static bool acrossProcesses();
    // What a failure by slot says: its description within a process, the number's text across
    // processes, where Wine does not carry the server's error object.
    static std::string slotFailureText(const std::string& description);

private:
    const TempFolder& m_folder;
};

} // namespace vantrel::windows_test
