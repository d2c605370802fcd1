#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace vantrel::cli {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        m_path = std::filesystem::temp_directory_path() /
                 ("vantrel-cli-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // The folder's path in UTF-8, as the core takes paths.
    std::string str() const { return utf8(m_path); }

    // Makes a subfolder and gives its path.
    std::string folder(const std::string& name) const {
        std::filesystem::create_directories(m_path / fromUtf8(name));
        return utf8(m_path / fromUtf8(name));
    }
    // Writes a file (its folders made as needed) and gives its path.
    std::string write(const std::string& name, const std::string& text) const {
        const auto path = m_path / fromUtf8(name);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return utf8(path);
    }

    static std::filesystem::path fromUtf8(const std::string& text) {
        return std::filesystem::path(std::u8string(text.begin(), text.end()));
    }
    static std::string utf8(const std::filesystem::path& path) {
        const std::u8string text = path.u8string();
        return std::string(text.begin(), text.end());
    }

private:
    std::filesystem::path m_path;
};

} // namespace vantrel::cli
