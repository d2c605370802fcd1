#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::env {

// Splits text into lines at LF, removing a CR before it; a final line needs no LF, and
// an LF at the very end starts no further line.
std::vector<std::string> splitLines(std::string_view text);

} // namespace vantrel::env
