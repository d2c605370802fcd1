#pragma once

#include "env/ConnectionFolder.h"

#include <string>
#include <vector>

namespace vantrel::env {

// The machine's file system: regular files directly in a folder, in the order the system
// lists them, each read as 8-bit text in the system code page (POSIX: the charset of the
// environment's LC_CTYPE) and decoded to UTF-8, bytes that are not text becoming U+FFFD.
// Lines end at LF; a CR before it is removed.
class SystemConnectionFolder : public ConnectionFolder {
public:
    // Decodes in the system code page.
    SystemConnectionFolder();
    // Decodes in the named charset (an iconv name such as "ISO-8859-1").
    explicit SystemConnectionFolder(std::string charset);

    std::vector<std::string> listFiles(const std::string& folder) override;
    std::vector<std::string> readLines(const std::string& path) override;

    // The charset files are decoded from.
    const std::string& charset() const { return m_charset; }

private:
    std::string m_charset;
};

} // namespace vantrel::env
