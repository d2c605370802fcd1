/*
 * Makes reports wait on one condition variable until the places before theirs let them save.
 * announce() and end() each wake all waiters, which then test their own turn again. A place that
 * neither announces nor ends blocks every later one, so end() is needed for failed reports too.
 */
#include "batch/OutputTurns.h"

#include "env/PathKey.h"

namespace vantrel::batch {

OutputTurns::OutputTurns(std::size_t count) : m_places(count) {}

void OutputTurns::announce(std::size_t turn, const std::string& key) {
    std::string compared = env::pathKey(key);
    std::lock_guard lock(m_mutex);
    if (turn >= m_places.size() || m_places[turn].key)
        return;
    m_places[turn].key = std::move(compared);
    m_changed.notify_all();
}

void OutputTurns::await(std::size_t turn, const std::string& key) {
    const std::string compared = env::pathKey(key);
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return mayClaim(turn, compared); });
}

void OutputTurns::end(std::size_t turn) {
    std::lock_guard lock(m_mutex);
    if (turn >= m_places.size())
        return;
    m_places[turn].ended = true;
    // Moves past the leading ended places only; one that ended out of order is skipped in
    // mayClaim().
    while (m_firstOpen < m_places.size() && m_places[m_firstOpen].ended)
        ++m_firstOpen;
    m_changed.notify_all();
}

bool OutputTurns::mayClaim(std::size_t turn, const std::string& key) const {
    // With place 0 ended, place 1 at key "a" and place 2 silent, turn 2 may claim "b" but turn 3
    // must wait.
    for (std::size_t before = m_firstOpen; before < turn && before < m_places.size(); ++before) {
        const Place& place = m_places[before];
        if (place.ended)
            continue;
        if (!place.key || *place.key == key)
            return false;
    }
    return true;
}

} // namespace vantrel::batch
