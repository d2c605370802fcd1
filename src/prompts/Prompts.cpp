/*
 * Keeps prompt names and values in a fixed array behind one mutex. Names are added at the first
 * free entry and never removed, so the used entries stay together at the front and a search can
 * stop at the first empty name. The public methods take the lock themselves, and std::mutex is not
 * recursive, so they share lookupLocked(), which expects the lock to be held, rather than call
 * each other.
 */
#include "prompts/Prompts.h"

namespace vantrel::prompts {

PromptLookup Prompts::lookupLocked(const std::string& name) const {
    for (std::size_t i = 0; i < kSize; ++i) {
        // The equality test comes first, so an empty name meets the first free entry.
        if (m_entries[i].Name == name)
            return {PromptLookup::Kind::AlreadyPresent, 0};
        // With 3 used entries the first free index is 3 and the position 4; AddToList() takes the
        // 1 off again.
        if (m_entries[i].Name.empty())
            return {PromptLookup::Kind::Position, i + 1};
    }
    return {PromptLookup::Kind::None, 0};
}

PromptLookup Prompts::CheckPromptList(const std::string& strToAdd) const {
    std::lock_guard lock(m_mutex);
    return lookupLocked(strToAdd);
}

bool Prompts::AddToList(const std::string& strToAdd, log::ActivityLog& log) {
    // One lock over lookup, line and store, so two readers cannot take the same entry.
    std::lock_guard lock(m_mutex);
    const PromptLookup found = lookupLocked(strToAdd);
    if (found.kind != PromptLookup::Kind::Position)
        return false;
    // The log is called with the table locked, so it must not call back into this table.
    log.AddToLog("Reading prompt: " + strToAdd);
    m_entries[found.position - 1].Name = strToAdd;
    return true;
}

std::optional<std::string> Prompts::valueOf(const std::string& name) const {
    std::lock_guard lock(m_mutex);
    for (const auto& entry : m_entries) {
        if (entry.Name.empty())
            break;
        if (entry.Name == name)
            return entry.Value;
    }
    return std::nullopt;
}

bool Prompts::setValue(const std::string& name, const std::string& value, log::ActivityLog& log) {
    {
        std::lock_guard lock(m_mutex);
        auto it = m_entries.begin();
        for (; it != m_entries.end() && !it->Name.empty(); ++it)
            if (it->Name == name)
                break;
        if (it == m_entries.end() || it->Name.empty())
            return false;
        it->Value = value;
        it->Set = true;
    }
    log.AddToLog("Set " + name + " to value " + value);
    return true;
}

bool Prompts::preset(const std::string& name, const std::string& value) {
    // An empty name would equal that of a free entry, and the value would land in an entry that
    // still counts as free.
    if (name.empty())
        return false;
    std::lock_guard lock(m_mutex);
    for (auto& entry : m_entries) {
        // A free entry takes the name and then passes the test below, so new and existing names
        // are stored by the same lines.
        if (entry.Name.empty())
            entry.Name = name;
        if (entry.Name == name) {
            entry.Value = value;
            entry.Set = true;
            return true;
        }
    }
    return false;
}

PromptEntry Prompts::entry(std::size_t index) const {
    std::lock_guard lock(m_mutex);
    // An index of 100 or more throws std::out_of_range.
    return m_entries.at(index);
}

std::size_t Prompts::usedCount() const {
    std::lock_guard lock(m_mutex);
    std::size_t n = 0;
    while (n < kSize && !m_entries[n].Name.empty())
        ++n;
    return n;
}

} // namespace vantrel::prompts
