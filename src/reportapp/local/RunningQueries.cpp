#include "reportapp/local/RunningQueries.h"

#include <algorithm>

namespace vantrel::reportapp::local {

RunningQueries::Registration::Registration(RunningQueries& owner, std::uint64_t openedAt,
                                           sqlite3* db)
    : m_owner(owner), m_entry(std::make_shared<Entry>()) {
    m_entry->db = db;
    std::lock_guard lock(m_owner.m_mutex);
    m_entry->stopped = m_owner.m_interrupts != openedAt;
    m_owner.m_entries.push_back(m_entry);
}

RunningQueries::Registration::~Registration() {
    std::lock_guard lock(m_owner.m_mutex);
    auto& entries = m_owner.m_entries;
    entries.erase(std::remove(entries.begin(), entries.end(), m_entry), entries.end());
}

bool RunningQueries::Registration::commitUnlessStopped(const std::function<void()>& commit) {
    std::lock_guard lock(m_owner.m_mutex);
    if (m_entry->stopped)
        return false;
    commit();
    return true;
}

void RunningQueries::interruptAll() {
    std::lock_guard lock(m_mutex);
    ++m_interrupts;
    for (const auto& entry : m_entries) {
        entry->stopped = true;
        if (entry->db)
            sqlite3_interrupt(entry->db);
    }
}

std::uint64_t RunningQueries::interrupts() {
    std::lock_guard lock(m_mutex);
    return m_interrupts;
}

} // namespace vantrel::reportapp::local
