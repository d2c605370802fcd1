#include "batch/WrittenOutputs.h"

#include "env/PathKey.h"

namespace vantrel::batch {

// The entries are made and freed outside the lock, which the workers take for each output.
std::optional<std::string> WrittenOutputs::claim(const std::string& output,
                                                 const std::string& report) {
    Writers made;
    made.emplace(env::pathKey(output), report);
    Writers::insert_return_type inserted; // holds the entry back when it was not taken
    std::lock_guard lock(m_mutex);
    inserted = m_writers.insert(made.extract(made.begin()));
    if (inserted.inserted || inserted.position->second == report)
        return std::nullopt;
    return inserted.position->second;
}

void WrittenOutputs::release(const std::string& output, const std::string& report) {
    const std::string key = env::pathKey(output);
    Writers::node_type released;
    std::lock_guard lock(m_mutex);
    const auto at = m_writers.find(key);
    if (at != m_writers.end() && at->second == report)
        released = m_writers.extract(at);
}

} // namespace vantrel::batch
