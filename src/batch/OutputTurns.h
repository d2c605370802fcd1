#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::batch {

// Settles name collisions between reports that run at once as a serial job would: a report
// saves only once every report before it in the folder's order has said which output name
// it may take (its key), and after every earlier report of the same key has ended.
class OutputTurns {
public:
    explicit OutputTurns(std::size_t count);

    // The report at this place may take outputs of this key; only the first counts.
    void announce(std::size_t turn, const std::string& key);
    // Blocks until the report at this place may claim an output of its key.
    void await(std::size_t turn, const std::string& key);
    // The report at this place has ended for good, whether or not it saved anything.
    void end(std::size_t turn);

private:
    struct Place {
        std::optional<std::string> key; // as a path compares it
        bool ended = false;
    };
    bool mayClaim(std::size_t turn, const std::string& key) const;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Place> m_places;
    std::size_t m_firstOpen = 0; // every place before it has ended
};

} // namespace vantrel::batch
