#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace vantrel::cli {

// vantrel-batch on this machine: the real clock, process table, connection files and
// engines, and the streams main() gives for standard input, output and error; the arguments
// follow the program name, in UTF-8.
int runOnSystem(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err);

} // namespace vantrel::cli
