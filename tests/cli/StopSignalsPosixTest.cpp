/*
 * Sends real signals to the test's own process and checks which stops StopSignals asks for. Stops
 * is the callback it is given: it stores each signal under a mutex and wakes the test, which waits
 * in await. Signal masks and dispositions outlast a test case, so the cases also check or restore
 * them.
 */
#include "cli/StopSignals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <pthread.h>
#include <unistd.h>
#include <vector>

namespace vantrel::cli {
namespace {

using namespace std::chrono_literals;

// Keeps the stops it was asked for, and lets a test wait for them.
class Stops {
public:
    void operator()(const StopSignal& signal) {
        std::lock_guard lock(m_mutex);
        m_seen.push_back(signal);
        m_changed.notify_all();
    }
    std::vector<StopSignal> await(std::size_t count) {
        std::unique_lock lock(m_mutex);
        // After ten seconds this gives up and the list may be shorter than asked for, so callers
        // check its size before indexing. The predicate also covers a signal stored before the
        // wait began.
        m_changed.wait_for(lock, 10s, [&] { return m_seen.size() >= count; });
        return m_seen;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<StopSignal> m_seen;
};

bool blocked(int number) {
    sigset_t mask;
    // With a null new set nothing is blocked; the call only reads the calling thread's mask.
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    return sigismember(&mask, number) == 1;
}

TEST(StopSignalsPosix, ASignalToTheProcessStopsTheRunOnceAndTheMaskIsRestored) {
    Stops stops;
    {
        StopSignals signals(std::ref(stops));
        EXPECT_TRUE(blocked(SIGTERM));
        kill(getpid(), SIGTERM);
        const std::vector<StopSignal> seen = stops.await(1);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], (StopSignal{"SIGTERM", SIGTERM}));
        EXPECT_EQ(signals.received(), (StopSignal{"SIGTERM", SIGTERM}));
    }
    EXPECT_FALSE(blocked(SIGTERM));
    EXPECT_FALSE(blocked(SIGINT));
    EXPECT_FALSE(blocked(SIGHUP));
}

// A run started under nohup must not stop when its terminal goes.
TEST(StopSignalsPosix, ASignalIgnoredFromTheStartStaysIgnored) {
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGHUP, &ignore, &previous);
    Stops stops;
    {
        StopSignals signals(std::ref(stops));
        kill(getpid(), SIGHUP);
        // Gives await something to wait for. If SIGHUP were reported too, it would turn up as an
        // extra or a wrong first entry.
        kill(getpid(), SIGTERM);
        const std::vector<StopSignal> seen = stops.await(1);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].name, "SIGTERM");
    }
    // The disposition belongs to the whole process, so later tests would inherit the ignored
    // SIGHUP.
    sigaction(SIGHUP, &previous, nullptr);
}

TEST(StopSignalsPosixDeathTest, ASecondSignalWhileStoppingEndsTheProcessAtOnce) {
    EXPECT_EXIT(
        {
            Stops stops;
            StopSignals signals(std::ref(stops));
            kill(getpid(), SIGTERM);
            stops.await(1);
            kill(getpid(), SIGINT);
            stops.await(2); // only a guard: the second signal asks for no stop
            std::exit(0);
        },
        ::testing::ExitedWithCode(128 + SIGINT), "SIGINT while stopping; ending at once");
}

} // namespace
} // namespace vantrel::cli
