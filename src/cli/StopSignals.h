#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vantrel::cli {

// A request to end the process: its name for the log ("SIGTERM") and its number, which
// makes the exit status 128 + number.
struct StopSignal {
    std::string name;
    int number = 0;

    bool operator==(const StopSignal&) const = default;
};

// While it lives, the requests to end the process that a terminal, a scheduler or the
// system sends stop the run instead (POSIX: SIGTERM, SIGINT and SIGHUP; Windows: Ctrl+C as
// SIGINT, Ctrl+Break as SIGBREAK, closing the console as SIGHUP). The first calls onStop
// once, on a thread of its own; a second one while the run stops ends the process at once
// with 128 + its number, except a console's close, which waits for the run to end since
// Windows ends the process when it has been answered. Create it before any other thread
// starts: on POSIX it blocks these signals in every thread started after it.
class StopSignals {
public:
    using Handler = std::function<void(const StopSignal&)>;

    explicit StopSignals(Handler onStop);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The first request received, if any.
    std::optional<StopSignal> received() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace vantrel::cli
