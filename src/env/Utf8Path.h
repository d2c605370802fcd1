#pragma once

#include <filesystem>
#include <string>

namespace vantrel::env {

// Paths are UTF-8 text in the core; going through char8_t keeps them so on every platform.
std::filesystem::path utf8Path(const std::string& text);
std::string utf8Text(const std::filesystem::path& path);

} // namespace vantrel::env
