/*
 * Scans the files directly inside one folder line by line and collects the values of the key
 * lines. The folder scan passes each line to the line parser and keeps the non-empty values in the
 * order the directory yields them, duplicates included.
 */
#include "reportapp/local/ConnectionNames.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace vantrel::reportapp::local {

namespace {

const std::string kKey = "connection.common.config_name";

} // namespace

std::optional<std::string> ConnectionNames::valueOf(const std::string& line) {
    const std::size_t first = line.find('=');
    // The key must fill everything before the first "=", so a space before the "=" or a longer key
    // is no match.
    if (first == std::string::npos || line.compare(0, first, kKey) != 0)
        return std::nullopt;
    // In "connection.common.config_name=CMS1=x" the signs stand at 29 and 34, so the value is the
    // 34 - 29 - 1 = 4 characters "CMS1".
    const std::size_t second = line.find('=', first + 1);
    return line.substr(first + 1,
                       second == std::string::npos ? std::string::npos : second - first - 1);
}

std::vector<std::string> ConnectionNames::read(const std::string& folder) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        throw std::runtime_error("cannot read the connection folder \"" + folder +
                                 "\": " + error.message());
    std::vector<std::string> names;
    for (const auto& entry : entries) {
        if (!entry.is_regular_file(error))
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            // Files written on Windows end their lines with CR LF.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (auto value = valueOf(line); value && !value->empty())
                names.push_back(*value);
        }
    }
    return names;
}

} // namespace vantrel::reportapp::local
