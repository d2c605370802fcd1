/*
 * Lets one thread stop work that others run, through a flag per registration and a count of stops,
 * both set under one mutex. SQLite polls the flag by a progress handler, while work without a
 * connection has to ask for it. Registering compares the count with the one taken when the
 * document opened, so a stop in between still holds.
 */
#include "reportapp/local/RunningQueries.h"

#include <algorithm>

namespace vantrel::reportapp::local {
namespace {

// How many virtual machine steps a query makes between two looks at its stop flag.
constexpr int kStepsBetweenChecks = 1000;

int stopWhenAsked(void* entry) {
    return static_cast<const RunningQueries::Entry*>(entry)->stopped.load(std::memory_order_relaxed)
               ? 1
               : 0;
}

} // namespace

RunningQueries::Registration::Registration(RunningQueries& owner, std::uint64_t openedAt,
                                           sqlite3* db)
    : m_owner(owner), m_entry(std::make_shared<Entry>()) {
    m_entry->db = db;
    if (db)
        sqlite3_progress_handler(db, kStepsBetweenChecks, stopWhenAsked, m_entry.get());
    std::lock_guard lock(m_owner.m_mutex);
    m_entry->stopped = m_owner.m_interrupts != openedAt;
    m_owner.m_entries.push_back(m_entry);
}

RunningQueries::Registration::~Registration() {
    // Taken off first, because the handler holds a bare pointer to the entry.
    if (m_entry->db)
        sqlite3_progress_handler(m_entry->db, 0, nullptr, nullptr);
    std::lock_guard lock(m_owner.m_mutex);
    auto& entries = m_owner.m_entries;
    entries.erase(std::remove(entries.begin(), entries.end(), m_entry), entries.end());
}

bool RunningQueries::Registration::commitUnlessStopped(const std::function<void()>& commit) {
    std::lock_guard lock(m_owner.m_mutex);
    if (m_entry->stopped)
        return false;
    // Runs with the mutex held, so commit must not call interrupts() or interruptAll(), or end a
    // registration of this owner.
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
