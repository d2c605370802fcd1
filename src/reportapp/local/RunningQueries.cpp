#include "reportapp/local/RunningQueries.h"

#include <algorithm>

namespace vantrel::reportapp::local {

RunningQueries::Registration::Registration(RunningQueries& owner, sqlite3* db)
    : m_owner(owner), m_entry(std::make_shared<Entry>()) {
    m_entry->db = db;
    std::lock_guard lock(m_owner.m_mutex);
    m_owner.m_entries.push_back(m_entry);
}

RunningQueries::Registration::~Registration() {
    std::lock_guard lock(m_owner.m_mutex);
    auto& entries = m_owner.m_entries;
    entries.erase(std::remove(entries.begin(), entries.end(), m_entry), entries.end());
}

void RunningQueries::interruptAll() {
    std::lock_guard lock(m_mutex);
    for (const auto& entry : m_entries) {
        entry->stopped = true;
        sqlite3_interrupt(entry->db);
    }
}

} // namespace vantrel::reportapp::local
