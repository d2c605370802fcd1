#pragma once

#include <string>
#include <vector>

namespace vantrel::env {

// Reads the report application's connection folder: the files directly in it, each as
// lines of 8-bit text in the system code page, decoded to UTF-8.
class ConnectionFolder {
public:
    virtual ~ConnectionFolder() = default;

    // Full paths of the files directly in the folder, in the order the system lists them;
    // throws std::runtime_error when the folder cannot be listed.
    virtual std::vector<std::string> listFiles(const std::string& folder) = 0;
    // The file's lines without their terminators, decoded to UTF-8; throws
    // std::runtime_error when the file cannot be read.
    virtual std::vector<std::string> readLines(const std::string& path) = 0;
};

} // namespace vantrel::env
