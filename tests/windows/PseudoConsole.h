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

} // namespace vantrel::windows_test
