#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace vantrel::cli {

// The lines of a text as a program printed them, without their line ends.
inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace vantrel::cli
