#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vantrel::windows_test {

// What a finished program left: its exit code and its output, each as lines.
struct ProgramRun {
    unsigned long exitCode = 0;
    std::vector<std::string> out;
    std::vector<std::string> err;
};

// Runs a program with the arguments (UTF-8), standard input empty and both outputs caught in
// files of the folder, and waits at most a minute for it to end.
ProgramRun runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& folder);

} // namespace vantrel::windows_test
