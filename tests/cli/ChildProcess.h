#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace vantrel::cli {

// What a finished child process left: its exit status and everything it wrote.
struct ChildResult {
    int status = -1; // the exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

// A program running as a child with exactly the given environment ("NAME=value" entries)
// and standard input, and the stop signals at their defaults; it is looked up on PATH when
// it has no '/'. Its standard output is read as it comes, so a test can act on a line.
class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::vector<std::string>& environment, const std::string& input = "");
    // A child still running is killed.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Reads standard output until a whole line that starts with `start` has come; false
    // when the output ended or the guard time passed first.
    bool awaitLine(const std::string& start, std::chrono::milliseconds guard);
    void sendSignal(int number);
    // Waits for the end, killing the child once the guard time has passed.
    ChildResult wait(std::chrono::milliseconds guard);

private:
    // Reads what standard output holds, waiting until the deadline; false at its end.
    bool readSome(std::chrono::steady_clock::time_point deadline);

    struct Files;
    std::unique_ptr<Files> m_files;
    int m_pid = -1;
    int m_out = -1;
    std::string m_outText;
};

// Runs a program as a ChildProcess and waits for it to end.
ChildResult runChild(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& environment, const std::string& input = "");

} // namespace vantrel::cli
