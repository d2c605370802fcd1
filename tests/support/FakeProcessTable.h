#pragma once

#include "env/ProcessTable.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantrel::support {

// A process table over a list; records what was ended and can refuse to end or to list.
class FakeProcessTable : public env::ProcessTable {
public:
    std::vector<env::ProcessInfo> processes;
    std::string me = "1000";
    std::vector<std::uint64_t> ended;
    std::vector<std::uint64_t> refuseToEnd;
    bool refuseToList = false;
    int listings = 0;
    // Called for each process ended, as a real end would stop what that process was doing.
    std::function<void(const env::ProcessInfo&)> onEnd;

    std::vector<env::ProcessInfo> list() override {
        ++listings;
        if (refuseToList)
            throw std::runtime_error("process list not available");
        return processes;
    }
    std::string currentUser() override { return me; }
    void end(const env::ProcessInfo& process) override {
        for (auto id : refuseToEnd)
            if (id == process.id)
                throw std::runtime_error("access denied");
        ended.push_back(process.id);
        if (onEnd)
            onEnd(process);
    }
};

} // namespace vantrel::support
