#include "reportapp/local/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <system_error>

namespace vantrel::reportapp::local {
namespace {

std::string randomSuffix() {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::string suffix;
    for (int i = 0; i < 8; ++i)
        suffix.push_back(kLetters[device() % (sizeof kLetters - 1)]);
    return suffix;
}

std::runtime_error failure(const std::string& target, const std::string& cause) {
    return std::runtime_error("Cannot write \"" + target + "\": " + cause);
}

} // namespace

AtomicFile::AtomicFile(std::string target) : m_target(std::move(target)) {
    const std::filesystem::path path(m_target);
    if (std::filesystem::is_directory(path))
        throw failure(m_target, "it is a folder");
    const std::string name = path.filename().string();
    for (int attempt = 0;; ++attempt) {
        const std::filesystem::path temporary =
            path.parent_path() / ("." + name + "." + randomSuffix() + ".tmp");
        // "x" creates the file only when no file of that name exists.
        if (std::FILE* file = std::fopen(temporary.c_str(), "wbx")) {
            std::fclose(file);
            m_temporary = temporary.string();
            return;
        }
        if (errno != EEXIST || attempt == 20)
            throw failure(m_target, std::strerror(errno));
    }
}

AtomicFile::~AtomicFile() {
    if (!m_committed)
        std::remove(m_temporary.c_str());
}

void AtomicFile::commit() {
    std::error_code error;
    std::filesystem::rename(m_temporary, m_target, error);
    if (error)
        throw failure(m_target, error.message());
    m_committed = true;
}

} // namespace vantrel::reportapp::local
