#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::batch {

// Settles name collisions between reports that run at once as a serial job would: a report
// saves only once every report before it in the folder's order has said which document it
// holds, and after every earlier report of the same document name has ended.
class OutputTurns {
public:
    explicit OutputTurns(std::size_t count);

    // The report at this place holds the document of this name; only the first counts.
    void announce(std::size_t turn, const std::string& documentName);
    // Blocks until the report at this place may claim the output of its document.
    void await(std::size_t turn, const std::string& documentName);
    // The report at this place has ended for good, whether or not it saved anything.
    void end(std::size_t turn);

private:
    struct Place {
        std::optional<std::string> key; // the document name as a path compares it
        bool ended = false;
    };
    bool mayClaim(std::size_t turn, const std::string& key) const;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Place> m_places;
};

} // namespace vantrel::batch
