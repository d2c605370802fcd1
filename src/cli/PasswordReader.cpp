#include "cli/PasswordReader.h"

#include "cli/UsageError.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace vantrel::cli {

std::string readFirstLine(std::istream& in) {
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::string readPasswordFile(const std::string& path) {
    std::ifstream file(std::filesystem::path(std::u8string(path.begin(), path.end())),
                       std::ios::binary);
    if (!file)
        throw UsageError("Cannot read the password file \"" + path + "\": " + std::strerror(errno));
    return readFirstLine(file);
}

} // namespace vantrel::cli
