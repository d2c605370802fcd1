#include "cli/StopSignals.h"

#include <atomic>
#include <mutex>
#include <pthread.h>
#include <signal.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace vantrel::cli {
namespace {

struct KnownSignal {
    int number;
    const char* name;
};
const KnownSignal kStopSignals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};

// The stop signals this process was not told to ignore: a blocked signal is never
// discarded, so one ignored from the start (nohup's SIGHUP) must stay out of the set.
sigset_t stopSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const KnownSignal& known : kStopSignals) {
        struct sigaction current {};
        if (sigaction(known.number, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
            sigaddset(&set, known.number);
    }
    return set;
}

StopSignal stopSignal(int number) {
    for (const KnownSignal& known : kStopSignals)
        if (known.number == number)
            return {known.name, number};
    return {"signal " + std::to_string(number), number};
}

// Called on the waiting thread, where nothing else may be flushed safely.
[[noreturn]] void endAtOnce(const StopSignal& signal) {
    const std::string message =
        "vantrel-batch: " + signal.name + " while stopping; ending at once\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, message.data(), message.size());
    ::_exit(128 + signal.number);
}

} // namespace

struct StopSignals::State {
    Handler onStop;
    sigset_t set;
    sigset_t previous;
    int wakeWith = 0; // a signal of the set, sent to the waiting thread to end it
    std::thread waiter;
    std::atomic<bool> closing{false};
    mutable std::mutex mutex;
    std::optional<StopSignal> first;

    void waitForSignals() {
        for (;;) {
            int number = 0;
            if (sigwait(&set, &number) != 0)
                continue;
            if (closing)
                return;
            const StopSignal signal = stopSignal(number);
            {
                std::lock_guard lock(mutex);
                if (first)
                    endAtOnce(signal);
                first = signal;
            }
            try {
                onStop(signal);
            } catch (...) {
                // A stop that could not be asked for leaves the run as it is.
            }
        }
    }
};

StopSignals::StopSignals(Handler onStop) : m_state(std::make_shared<State>()) {
    m_state->onStop = std::move(onStop);
    m_state->set = stopSet();
    for (const KnownSignal& known : kStopSignals)
        if (sigismember(&m_state->set, known.number) == 1)
            m_state->wakeWith = known.number;
    if (m_state->wakeWith == 0)
        return; // every stop signal is ignored: nothing to wait for
    if (pthread_sigmask(SIG_BLOCK, &m_state->set, &m_state->previous) != 0)
        throw std::runtime_error("cannot block the stop signals");
    try {
        m_state->waiter = std::thread([state = m_state.get()] { state->waitForSignals(); });
    } catch (...) {
        pthread_sigmask(SIG_SETMASK, &m_state->previous, nullptr);
        throw;
    }
}

StopSignals::~StopSignals() {
    if (!m_state->waiter.joinable())
        return;
    m_state->closing = true;
    // Wakes the waiting thread with a signal meant for it alone.
    pthread_kill(m_state->waiter.native_handle(), m_state->wakeWith);
    m_state->waiter.join();
    // Signals that came after the run are dropped, so that none ends the process now.
    const timespec now{0, 0};
    while (sigtimedwait(&m_state->set, nullptr, &now) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &m_state->previous, nullptr);
}

std::optional<StopSignal> StopSignals::received() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->first;
}

} // namespace vantrel::cli
