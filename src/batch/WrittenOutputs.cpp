/*
 * Keeps a mutex-guarded table from path key to report: the first report to claim an output holds
 * it until a release names that same report.
 */
#include "batch/WrittenOutputs.h"

#include "env/PathKey.h"

namespace vantrel::batch {

std::optional<std::string> WrittenOutputs::claim(const std::string& output,
                                                 const std::string& report) {
    std::lock_guard lock(m_mutex);
    const auto [at, added] = m_writers.emplace(env::pathKey(output), report);
    // A report that claims its own output again also succeeds.
    if (added || at->second == report)
        return std::nullopt;
    return at->second;
}

void WrittenOutputs::release(const std::string& output, const std::string& report) {
    std::lock_guard lock(m_mutex);
    const auto at = m_writers.find(env::pathKey(output));
    if (at != m_writers.end() && at->second == report)
        m_writers.erase(at);
}

} // namespace vantrel::batch
