#pragma once

#include "env/ProcessTable.h"

#include <string>
#include <vector>

namespace vantrel::env {

// The machine's processes (POSIX: /proc, ended with SIGTERM; Windows: a tool-help snapshot,
// ended with TerminateProcess). Processes that end while the list is read are left out.
class SystemProcessTable : public ProcessTable {
public:
    std::vector<ProcessInfo> list() override;
    std::string currentUser() override;
    void end(const ProcessInfo& process) override;
};

} // namespace vantrel::env
