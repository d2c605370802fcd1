#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vantrel::reportapp::local {

// The CMS names configured in a connection folder: from every file directly in it, the
// value of each line whose first "="-separated piece is "connection.common.config_name".
class ConnectionNames {
public:
    // Throws std::runtime_error naming the folder when it cannot be listed; files that
    // cannot be read give no names.
    static std::vector<std::string> read(const std::string& folder);
    // The value of a key line (the text after the first "=" up to the second one or the
    // end), or nothing for any other line.
    static std::optional<std::string> valueOf(const std::string& line);
};

} // namespace vantrel::reportapp::local
