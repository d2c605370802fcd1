#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace vantrel::batch {

// Lets a front end stop a running job from any thread, a signal's thread included; the
// runner attaches its job for as long as it runs. A request made before the job is attached
// stops it as soon as it is.
class JobStopper {
public:
    using Stop = std::function<void(const std::string& reason)>;

    // The first request holds; later ones change nothing.
    void requestStop(const std::string& reason);

    // Called by the runner around its job.
    void attach(Stop stop);
    void detach();

private:
    std::mutex m_mutex;
    std::optional<std::string> m_reason;
    Stop m_stop;
};

} // namespace vantrel::batch
