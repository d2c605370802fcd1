#pragma once

#include <string>
#include <vector>

namespace vantrel::cli {

// What a finished child process left: its exit status and everything it wrote.
struct ChildResult {
    int status = -1; // the exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Runs a program with exactly the given environment ("NAME=value" entries) and standard
// input, waiting for it to end; the program is looked up on PATH when it has no '/'.
ChildResult runChild(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& environment, const std::string& input = "");

} // namespace vantrel::cli
