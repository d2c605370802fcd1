#include "env/SystemProcessTable.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel::env {
namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

struct FdCloser {
    int fd;
    ~FdCloser() { close(fd); }
};

// Reads a /proc file whole; nothing when the process ended meanwhile (reads then fail
// with ESRCH, which std::filebuf would throw as an exception). With owner, also the file's
// owner, which for a process's files is the process's.
std::optional<std::string> readFile(const std::string& path, uid_t* owner = nullptr) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    const FdCloser closer{fd};
    if (owner) {
        struct stat info {};
        if (fstat(fd, &info) != 0)
            return std::nullopt;
        *owner = info.st_uid;
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got == 0)
            return text;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

// The last part of a path; a program started under Wine may carry a Windows path.
std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string executableName(const std::string& dir) {
    std::string target(PATH_MAX, '\0');
    const ssize_t length = readlink((dir + "/exe").c_str(), target.data(), target.size());
    if (length <= 0)
        return {};
    target.resize(static_cast<std::size_t>(length));
    constexpr std::string_view kDeleted = " (deleted)";
    if (target.ends_with(kDeleted))
        target.resize(target.size() - kDeleted.size());
    return baseName(target);
}

std::string firstArgumentName(const std::string& dir) {
    const auto cmdline = readFile(dir + "/cmdline");
    if (!cmdline)
        return {};
    return baseName(cmdline->substr(0, cmdline->find('\0')));
}

// The kernel cuts a program's comm name to 15 characters, so a longer name it begins is the
// real one; any other length is the whole name (a kernel thread's may be longer), and the
// look for a longer one, which costs two more reads for each process of a busy machine, is
// spared.
std::string processName(const std::string& dir, std::string comm) {
    constexpr std::size_t kCommLength = 15;
    if (comm.size() != kCommLength)
        return comm;
    for (const std::string& longer : {executableName(dir), firstArgumentName(dir)})
        if (longer.size() > comm.size() && longer.starts_with(comm))
            return longer;
    return comm;
}

bool isProcessId(const char* name) {
    if (*name == '\0')
        return false;
    for (const char* c = name; *c != '\0'; ++c)
        if (*c < '0' || *c > '9')
            return false;
    return true;
}

} // namespace

std::vector<ProcessInfo> SystemProcessTable::list() {
    std::unique_ptr<DIR, DirCloser> proc(opendir("/proc"));
    if (!proc)
        throw std::runtime_error(std::string("Cannot list the processes in /proc: ") +
                                 std::strerror(errno));
    std::vector<ProcessInfo> processes;
    while (const dirent* entry = readdir(proc.get())) {
        if (!isProcessId(entry->d_name))
            continue;
        const std::string dir = std::string("/proc/") + entry->d_name;
        uid_t owner = 0;
        auto comm = readFile(dir + "/comm", &owner);
        if (!comm)
            continue; // ended meanwhile
        if (!comm->empty() && comm->back() == '\n')
            comm->pop_back();
        ProcessInfo process;
        process.id = std::stoull(entry->d_name);
        process.owner = std::to_string(owner);
        process.name = processName(dir, std::move(*comm));
        processes.push_back(std::move(process));
    }
    return processes;
}

std::string SystemProcessTable::currentUser() {
    return std::to_string(getuid());
}

void SystemProcessTable::end(const ProcessInfo& process) {
    // Ids 0 and below would signal whole process groups.
    if (process.id == 0 || process.id > static_cast<std::uint64_t>(INT_MAX))
        throw std::runtime_error("Cannot end process " + std::to_string(process.id) + " (" +
                                 process.name + "): not a process id");
    if (kill(static_cast<pid_t>(process.id), SIGTERM) != 0)
        throw std::runtime_error("Cannot end process " + std::to_string(process.id) + " (" +
                                 process.name + "): " + std::strerror(errno));
}

} // namespace vantrel::env
