#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vantrel::windows_test {

// Runs a program in a console of its own, a pseudo console of the given output code page,
// with standard input, output and error on the console as a user's command prompt has them,
// `input` typed in; returns what the console showed, as UTF-8 text without the terminal's
// control sequences.
std::string runInPseudoConsole(const std::filesystem::path& program,
                               const std::vector<std::string>& args, unsigned codePage,
                               const std::string& input = {});

// A program's run in a pseudo console, as runInPseudoConsole has it.
struct ConsoleRun {
    std::string shown; // what the console showed, without the terminal's control sequences
    std::vector<std::string> screen; // its rows at the end, without their trailing blanks
};

// Runs a program in a pseudo console `columns` wide, and reads what it holds at the end too.
ConsoleRun runInConsole(const std::filesystem::path& program, const std::vector<std::string>& args,
                        unsigned codePage, short columns);

} // namespace vantrel::windows_test
