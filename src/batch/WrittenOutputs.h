#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace vantrel::batch {

// The output files a job has written or is writing, each with the report it belongs to, so
// that a later report of the same job never replaces an earlier one's output.
class WrittenOutputs {
public:
    // Reserves the output for the report; answers the other report that holds it instead.
    std::optional<std::string> claim(const std::string& output, const std::string& report);
    // Gives up a reservation whose export failed, so that no file of the report is in place.
    void release(const std::string& output, const std::string& report);

private:
    std::mutex m_mutex;
    std::map<std::string, std::string> m_writers; // path key -> report path
};

} // namespace vantrel::batch
