/*
 * Answers for connection files on disk from a public map that a test fills beforehand.
 */
#pragma once

#include "env/ConnectionFolder.h"

#include <map>
#include <string>
#include <vector>

namespace vantrel::support {

// Connection files in memory: full path to lines.
class FakeConnectionFolder : public env::ConnectionFolder {
public:
    std::vector<std::string> listFiles(const std::string& folder) override {
        std::vector<std::string> result;
        // This is a prefix match, so files in subfolders are listed too, sorted by path as the map
        // keeps them.
        for (const auto& [path, lines] : files)
            if (path.rfind(folder, 0) == 0)
                result.push_back(path);
        return result;
    }
    // A path not in the map throws std::out_of_range.
    std::vector<std::string> readLines(const std::string& path) override { return files.at(path); }

    std::map<std::string, std::vector<std::string>> files;
};

} // namespace vantrel::support
