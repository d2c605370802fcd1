#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::env {

// One running process as the system reports it.
struct ProcessInfo {
    std::string name;  // image name, for example "busobj.exe"
    std::uint64_t id = 0;
    std::string owner; // a user id (POSIX uid, Windows SID), compared with currentUser()
};

// The machine's processes and the means to end one; POSIX reads /proc, Windows a
// tool-help snapshot.
class ProcessTable {
public:
    virtual ~ProcessTable() = default;

    // Every process of the machine; throws std::runtime_error when the list cannot be had.
    virtual std::vector<ProcessInfo> list() = 0;
    // The owner text of the user this program runs as.
    virtual std::string currentUser() = 0;
    // Asks the system to end the process; throws std::runtime_error on failure.
    virtual void end(const ProcessInfo& process) = 0;
};

} // namespace vantrel::env
