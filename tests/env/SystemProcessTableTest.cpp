/*
 * Checks SystemProcessTable, and KillProcess on top of it, against real processes on a POSIX
 * system. NamedSleeper runs a copy of sleep under a chosen name as a child of the test. A test
 * waits through findProcessNamed until the table shows that name, and only then relies on it. How
 * the child ended is read from its wait status.
 */
#include "env/SystemProcessTable.h"

#include "TempFolder.h"
#include "env/KillProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves it to the program to declare this variable; it passes the test's own environment on
// to the child.
extern char** environ;

namespace vantrel::env {
namespace {

using vantrel::support::TempFolder;

// A copy of sleep under another name, started as a child and reaped at the end.
class NamedSleeper {
public:
    NamedSleeper(const TempFolder& folder, const std::string& name) {
        const auto program = folder.path() / name;
        std::filesystem::copy_file("/bin/sleep", program);
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        const std::string path = program.string();
        // posix_spawn takes the arguments as non-const pointers, hence the named strings, which
        // live through the call. Sixty seconds outlast the polling below, about five and ten
        // seconds, so the child does not end by itself in between.
        std::string arg0 = name, seconds = "60";
        char* argv[] = {arg0.data(), seconds.data(), nullptr};
        // The error comes back as the result, not as -1. Throwing from the constructor also means
        // the destructor does not run, where a kill with id 0 would hit the test's own process
        // group.
        if (posix_spawn(&m_pid, path.c_str(), nullptr, nullptr, argv, environ) != 0)
            throw std::runtime_error("cannot start " + path);
    }
    // Two objects for one child would both try to kill and reap it.
    NamedSleeper(const NamedSleeper&) = delete;
    NamedSleeper& operator=(const NamedSleeper&) = delete;
    ~NamedSleeper() {
        // A stored status means the child was already reaped and its id may belong to another
        // process by now, so no signal is sent. Otherwise waitpid after the kill keeps a zombie
        // from staying behind.
        if (!m_status) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

    pid_t pid() const { return m_pid; }

    // The child's wait status once it has ended, waiting at most about ten seconds.
    std::optional<int> waitForEnd() {
        // With WNOHANG, waitpid returns 0 while the child runs, so each pass either stores the
        // status or sleeps 10 ms. A later call returns the stored status at once, since a child
        // can be reaped only once.
        for (int i = 0; i < 1000 && !m_status; ++i) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid)
                m_status = status;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return m_status;
    }

private:
    pid_t m_pid = 0;
    std::optional<int> m_status;
};

std::optional<ProcessInfo> findProcess(SystemProcessTable& table, pid_t pid) {
    for (const ProcessInfo& process : table.list())
        if (process.id == static_cast<std::uint64_t>(pid))
            return process;
    return std::nullopt;
}

// The child shows its own name only once it has executed the copy.
std::optional<ProcessInfo> findProcessNamed(SystemProcessTable& table, pid_t pid,
                                            const std::string& name) {
    for (int i = 0; i < 500; ++i) {
        auto process = findProcess(table, pid);
        if (process && process->name == name)
            return process;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // After about five seconds the process is returned under whatever name it has, so a failing
    // test can show that name.
    return findProcess(table, pid);
}

TEST(SystemProcessTableTest, KillProcessEndsARealProcessNamedLikeTheReportApplication) {
    TempFolder folder;
    NamedSleeper sleeper(folder, "xbusobj.exe");
    SystemProcessTable table;
    const auto process = findProcessNamed(table, sleeper.pid(), "xbusobj.exe");
    ASSERT_TRUE(process);
    EXPECT_EQ(process->owner, table.currentUser());
    EXPECT_EQ(table.currentUser(), std::to_string(getuid()));

    KillProcess(table, "busobj.exe");

    const auto status = sleeper.waitForEnd();
    ASSERT_TRUE(status) << "the process is still running";
    // SIGTERM tells the end by KillProcess from sleep running out, which would be a normal exit.
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM);
}

TEST(SystemProcessTableTest, ANameLongerThanTheKernelsShortNameIsReportedWhole) {
    TempFolder folder;
    // Linux keeps at most 15 characters in a process's short name; this one has 36, so the short
    // name alone would not match.
    const std::string name = "a-rather-long-name-report-viewer.exe";
    NamedSleeper sleeper(folder, name);
    SystemProcessTable table;
    const auto process = findProcessNamed(table, sleeper.pid(), name);
    ASSERT_TRUE(process);
    EXPECT_EQ(process->name, name);
}

TEST(SystemProcessTableTest, ListsThisProcessAndRefusesIdsThatAreNoProcess) {
    SystemProcessTable table;
    EXPECT_TRUE(findProcess(table, getpid()));
    // Neither id may reach the kill call: 0 stands for the caller's whole process group, and 2 to
    // the power of 40 cut down to a 32-bit pid_t would become 0 as well.
    EXPECT_THROW(table.end(ProcessInfo{"busobj.exe", 0, table.currentUser()}), std::runtime_error);
    EXPECT_THROW(table.end(ProcessInfo{"busobj.exe", 1ull << 40, table.currentUser()}),
                 std::runtime_error);
}

} // namespace
} // namespace vantrel::env
