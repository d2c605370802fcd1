#pragma once

#include <string>
#include <vector>

namespace vantrel::cli {

// vantrel-batch on this machine: the real clock, process table, connection files and
// engines, standard input and output; the arguments follow the program name, in UTF-8.
int runOnSystem(const std::vector<std::string>& args);

} // namespace vantrel::cli
