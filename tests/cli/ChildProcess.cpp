/*
 * Starts a child process with its input taken from a temporary file, its standard output sent
 * through a pipe and its standard error sent to a second temporary file. Only the pipe needs
 * draining while the child runs: readSome appends what arrives to m_outText, and both awaitLine
 * and wait are loops around it. A caller may await a line and send signals first, then call wait
 * to collect the exit status and all the text. A child that has not been waited for is killed and
 * reaped by the destructor.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace vantrel::cli {
namespace {

// An unnamed temporary file, closed and removed when it goes.
class ScratchFile {
public:
    ScratchFile() : m_file(std::tmpfile()) {
        if (!m_file)
            throw std::runtime_error("cannot create a temporary file");
    }
    ~ScratchFile() { std::fclose(m_file); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    int fd() const { return fileno(m_file); }
    std::string readAll() const {
        std::string text;
        // The child's writes moved the file offset it shares with this descriptor, so reading has
        // to go back to the start.
        std::rewind(m_file);
        char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0;)
            text.append(buffer, n);
        return text;
    }
    void writeAll(const std::string& text) {
        std::fwrite(text.data(), 1, text.size(), m_file);
        std::fflush(m_file);
        std::rewind(m_file);
        // The child inherits this descriptor's offset, so it must stand at 0 or the child would
        // begin reading past the input.
        lseek(fd(), 0, SEEK_SET);
    }

private:
    std::FILE* m_file;
};

// The result borrows the strings' buffers and ends with the null that the spawn calls require; the
// strings must outlive it unchanged.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (std::string& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

// The child starts with the stop signals at their defaults and none blocked, however the
// tests were started (a nohup or a background job ignores some).
class SpawnSignals {
public:
    SpawnSignals() {
        posix_spawnattr_init(&m_attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int number : {SIGTERM, SIGINT, SIGHUP})
            sigaddset(&defaults, number);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&m_attributes, &defaults);
        posix_spawnattr_setsigmask(&m_attributes, &none);
        // The two sets above take effect only when their flags are set.
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    ~SpawnSignals() { posix_spawnattr_destroy(&m_attributes); }
    SpawnSignals(const SpawnSignals&) = delete;
    SpawnSignals& operator=(const SpawnSignals&) = delete;

    const posix_spawnattr_t* get() const { return &m_attributes; }

private:
    posix_spawnattr_t m_attributes;
};

constexpr std::chrono::minutes kRunGuard{10};

} // namespace

struct ChildProcess::Files {
    ScratchFile in;
    ScratchFile err;
};

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& environment, const std::string& input)
    : m_files(std::make_unique<Files>()) {
    m_files->in.writeAll(input);
    int out[2];
    // Close-on-exec keeps both original pipe ends out of the child; the dup2 copy on descriptor 1
    // does not carry the flag and stays open.
    if (pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make a pipe");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, m_files->in.fd(), 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, m_files->err.fd(), 2);

    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> envp = environment;
    auto argvPointers = pointers(argv);
    auto envPointers = pointers(envp);

    // The program is found on the test's own PATH; the child gets only `environment`.
    const SpawnSignals signals;
    pid_t child = 0;
    const int spawned = program.find('/') == std::string::npos
                            ? posix_spawnp(&child, program.c_str(), &actions, signals.get(),
                                           argvPointers.data(), envPointers.data())
                            : posix_spawn(&child, program.c_str(), &actions, signals.get(),
                                          argvPointers.data(), envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or reading would never reach end of file after the child
    // exits.
    close(out[1]);
    if (spawned != 0) {
        // The destructor does not run when the constructor throws, so the read end is closed by
        // hand.
        close(out[0]);
        throw std::runtime_error("cannot start " + program);
    }
    m_pid = child;
    m_out = out[0];
}

ChildProcess::~ChildProcess() {
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    if (m_out >= 0)
        close(m_out);
}

// Does at most one read and returns false only at end of output or on an error. A timeout or an
// interrupted call gives true, so callers must check the clock themselves.
bool ChildProcess::readSome(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ready{m_out, POLLIN, 0};
    // A deadline already past is clamped to 0, since a negative timeout would make poll wait
    // forever.
    const int polled = poll(&ready, 1, static_cast<int>(std::max<long long>(0, left.count())));
    if (polled < 0)
        return errno == EINTR;
    if (polled == 0)
        return true;
    char buffer[65536];
    const ssize_t n = read(m_out, buffer, sizeof buffer);
    if (n < 0)
        return errno == EINTR;
    m_outText.append(buffer, static_cast<std::size_t>(n));
    return n > 0;
}

// Each call scans from the beginning of the collected output, so a line that arrived earlier still
// matches. With start "ready" and text "ready\n", end is 5 and the five characters match.
bool ChildProcess::awaitLine(const std::string& start, std::chrono::milliseconds guard) {
    const auto deadline = std::chrono::steady_clock::now() + guard;
    for (std::size_t scanned = 0;;) {
        // Only whole lines count: a line still being written may not show its start yet.
        for (std::size_t end; (end = m_outText.find('\n', scanned)) != std::string::npos;
             scanned = end + 1) {
            if (m_outText.compare(scanned, start.size(), start) == 0 &&
                end - scanned >= start.size())
                return true;
        }
        if (std::chrono::steady_clock::now() >= deadline || !readSome(deadline))
            return false;
    }
}

void ChildProcess::sendSignal(int number) {
    if (m_pid > 0)
        kill(m_pid, number);
}

ChildResult ChildProcess::wait(std::chrono::milliseconds guard) {
    auto deadline = std::chrono::steady_clock::now() + guard;
    bool killed = false;
    while (readSome(deadline)) {
        if (std::chrono::steady_clock::now() < deadline)
            continue;
        // A second expiry ends the reading even if a descendant of the killed child still holds
        // the pipe open.
        if (killed)
            break;
        kill(m_pid, SIGKILL);
        killed = true;
        deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    }
    int wstatus = 0;
    while (waitpid(m_pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    // Once reaped, the number may be reused by another process, so sendSignal and the destructor
    // must no longer act on it.
    m_pid = -1;
    ChildResult result;
    // An exit code of 3 is reported as 3, while death by a signal, including the kill above, gives
    // -1.
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    result.out = m_outText;
    result.err = m_files->err.readAll();
    return result;
}

ChildResult runChild(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& environment, const std::string& input) {
    return ChildProcess(program, args, environment, input).wait(kRunGuard);
}

} // namespace vantrel::cli
