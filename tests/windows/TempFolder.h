#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vantrel::windows_test {

// A fresh folder under the temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();

    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // The full path of a name in the folder, as UTF-8 with backslashes.
    std::string file(const std::string& name) const;
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    // The file's lines without their terminators.
    std::vector<std::string> lines(const std::string& name) const;

private:
    std::filesystem::path m_path;
};

// A file's lines without their terminators; none when it cannot be read.
std::vector<std::string> fileLines(const std::filesystem::path& path);

// The folder the running test program lives in.
std::filesystem::path programFolder();

} // namespace vantrel::windows_test
