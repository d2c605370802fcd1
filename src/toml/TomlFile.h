#pragma once

#include <stdexcept>
#include <string>

namespace vantrel::tomltext {

// Why a TOML file could not be read, in words that follow the file's name.
class TomlReadError : public std::runtime_error {
public:
    enum class Cause { Unreadable, Folder, TooLarge };

    TomlReadError(Cause cause, const std::string& reason)
        : std::runtime_error(reason), m_cause(cause) {}
    Cause cause() const { return m_cause; }

private:
    Cause m_cause;
};

// Reads TOML files whole, within TomlBounds::kMaxBytes.
class TomlFile {
public:
    // Reads the file at a UTF-8 path; a folder, a file over the bound (refused before it is
    // read) or one that cannot be read throws TomlReadError.
    static std::string read(const std::string& path);
};

} // namespace vantrel::tomltext
