/*
 * Loads a whole file into memory, refusing folders and oversized files before opening them. The
 * size is checked again while reading, so the bound doesn't depend on what the file system
 * reported.
 */
#include "toml/TomlFile.h"

#include "toml/TomlBounds.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace vantrel::tomltext {

std::string TomlFile::read(const std::string& path) {
    const std::filesystem::path file(std::u8string(path.begin(), path.end()));
    std::error_code error;
    if (std::filesystem::is_directory(file, error))
        throw TomlReadError(TomlReadError::Cause::Folder, "it is a folder");
    // A failed size query is not fatal; the loop below still enforces the bound.
    const auto size = std::filesystem::file_size(file, error);
    if (!error && size > TomlBounds::kMaxBytes)
        throw TomlReadError(TomlReadError::Cause::TooLarge, TomlBounds::tooLargeText());

    // Cleared so that an older error is not reported as the reason this open failed.
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw TomlReadError(TomlReadError::Cause::Unreadable,
                            errno ? std::generic_category().message(errno) : "it cannot be read");
    // Read in pieces and stop past the bound, for files that grow or have no size (a pipe).
    std::string text;
    char buffer[65536];
    // The last, short piece makes read fail yet still leaves bytes in gcount: 70000 bytes arrive
    // as 65536, then 4464.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > TomlBounds::kMaxBytes)
            throw TomlReadError(TomlReadError::Cause::TooLarge, TomlBounds::tooLargeText());
    }
    if (in.bad())
        throw TomlReadError(TomlReadError::Cause::Unreadable, "it cannot be read");
    return text;
}

} // namespace vantrel::tomltext
