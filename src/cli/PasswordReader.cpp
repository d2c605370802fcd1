#include "cli/PasswordReader.h"

#include "cli/UsageError.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace vantrel::cli {

std::string readFirstLine(std::istream& in) {
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::string readPasswordFile(const std::string& path) {
    const std::filesystem::path file(std::u8string(path.begin(), path.end()));
    const auto refuse = [&path](const std::string& why) {
        return UsageError("Cannot read the password file \"" + path + "\": " + why);
    };
    // A folder opens as an empty stream on some systems, which would read as no password.
    std::error_code error;
    if (std::filesystem::is_directory(file, error))
        throw refuse("it is a folder");
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw refuse(std::strerror(errno));
    std::string line = readFirstLine(in);
    if (in.bad())
        throw refuse("it cannot be read");
    return line;
}

} // namespace vantrel::cli
