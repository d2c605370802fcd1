#pragma once

#include <cstddef>
#include <string_view>

namespace vantrel::cli {

// The length of the longest start of `bytes` that does not end inside a UTF-8 sequence, so a
// text cut there converts whole characters and the rest waits for its continuation bytes.
std::size_t completeUtf8Length(std::string_view bytes);

} // namespace vantrel::cli
