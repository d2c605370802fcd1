#include "cli/StopSignals.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace vantrel::cli {

struct StopSignals::State {
    Handler onStop;
    std::mutex mutex;
    std::optional<StopSignal> first;
};

namespace {

// Longer than Windows lets a console's process take over its close (5 s), so the process
// ends by its own exit or by Windows, never by this wait.
constexpr auto kCloseWait = std::chrono::seconds(20);

// A console handler gets no context, so the state of the one run being stopped is here.
std::mutex g_installedMutex;
std::shared_ptr<StopSignals::State> g_installed;

std::optional<StopSignal> stopSignal(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
        return StopSignal{"SIGINT", 2};
    case CTRL_BREAK_EVENT:
        return StopSignal{"SIGBREAK", 21};
    case CTRL_CLOSE_EVENT:
        return StopSignal{"SIGHUP", 1};
    default:
        return std::nullopt;
    }
}

BOOL WINAPI onConsoleEvent(DWORD event) {
    const std::optional<StopSignal> signal = stopSignal(event);
    std::shared_ptr<StopSignals::State> state;
    {
        std::lock_guard lock(g_installedMutex);
        state = g_installed;
    }
    if (!signal || !state)
        return FALSE; // the default: the process ends

    bool first = false;
    {
        std::lock_guard lock(state->mutex);
        first = !state->first;
        if (first)
            state->first = signal;
    }
    if (first) {
        try {
            state->onStop(*signal);
        } catch (...) {
            // A stop that could not be asked for leaves the run as it is.
        }
    } else if (event != CTRL_CLOSE_EVENT) {
        std::fprintf(stderr, "vantrel-batch: %s while stopping; ending at once\n",
                     signal->name.c_str());
        std::fflush(stderr);
        std::_Exit(128 + signal->number);
    }
    // Windows ends the process with a status of its own once a close has been answered,
    // so the answer waits for the run's closing steps and the process's own exit.
    if (event == CTRL_CLOSE_EVENT)
        std::this_thread::sleep_for(kCloseWait);
    return TRUE;
}

} // namespace

StopSignals::StopSignals(Handler onStop) : m_state(std::make_shared<State>()) {
    m_state->onStop = std::move(onStop);
    {
        std::lock_guard lock(g_installedMutex);
        g_installed = m_state;
    }
    if (!SetConsoleCtrlHandler(onConsoleEvent, TRUE)) {
        std::lock_guard lock(g_installedMutex);
        g_installed.reset();
        throw std::runtime_error("cannot watch the console's stop events");
    }
}

StopSignals::~StopSignals() {
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    std::lock_guard lock(g_installedMutex);
    g_installed.reset();
}

std::optional<StopSignal> StopSignals::received() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->first;
}

} // namespace vantrel::cli
