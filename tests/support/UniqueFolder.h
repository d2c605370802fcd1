#pragma once

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

namespace vantrel::support {

// Creates a folder of its own under the system's temporary folder, named from the prefix
// and a random part, so that test runs at the same time never share one.
inline std::filesystem::path makeUniqueFolder(const std::string& prefix) {
    std::random_device random;
    const std::filesystem::path parent = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path folder =
            parent / (prefix + "-" + std::to_string(random()) + std::to_string(random()));
        if (std::filesystem::create_directory(folder))
            return folder;
    }
    throw std::runtime_error("cannot create a folder of its own under " + parent.string());
}

} // namespace vantrel::support
