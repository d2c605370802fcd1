#include "ChildProcess.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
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
        lseek(fd(), 0, SEEK_SET);
    }

private:
    std::FILE* m_file;
};

std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (std::string& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

} // namespace

ChildResult runChild(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& environment, const std::string& input) {
    ScratchFile in, out, err;
    in.writeAll(input);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.fd(), 0);
    posix_spawn_file_actions_adddup2(&actions, out.fd(), 1);
    posix_spawn_file_actions_adddup2(&actions, err.fd(), 2);

    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> envp = environment;
    auto argvPointers = pointers(argv);
    auto envPointers = pointers(envp);

    // The program is found on the test's own PATH; the child gets only `environment`.
    pid_t child = 0;
    const int spawned = program.find('/') == std::string::npos
                            ? posix_spawnp(&child, program.c_str(), &actions, nullptr,
                                           argvPointers.data(), envPointers.data())
                            : posix_spawn(&child, program.c_str(), &actions, nullptr,
                                          argvPointers.data(), envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + program);

    int wstatus = 0;
    while (waitpid(child, &wstatus, 0) < 0 && errno == EINTR) {
    }
    ChildResult result;
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    result.out = out.readAll();
    result.err = err.readAll();
    return result;
}

} // namespace vantrel::cli
