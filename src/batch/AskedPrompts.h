#pragma once

#include <cstddef>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace vantrel::batch {

// The prompt names that the reports a job opened ask, gathered from any export thread, so
// the job can tell which of its preset values no report used.
class AskedPrompts {
public:
    // Notes one opened report and the names of its prompts.
    void noteReport(const std::vector<std::string>& names);

    // How many reports were noted.
    std::size_t reportCount() const;
    bool asks(const std::string& name) const;
    // The asked name closest to `name` without regard to letter case, when one is near
    // enough to be a slip of the keyboard; empty otherwise.
    std::string closestTo(const std::string& name) const;

private:
    mutable std::mutex m_mutex;
    std::set<std::string> m_names;
    std::size_t m_reports = 0;
};

} // namespace vantrel::batch
