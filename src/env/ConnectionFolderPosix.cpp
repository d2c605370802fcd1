#include "env/SystemConnectionFolder.h"

#include "env/TextDecoder.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>

namespace vantrel::env {
namespace {

std::runtime_error failure(const std::string& what, const std::string& path, int error) {
    return std::runtime_error(what + " \"" + path + "\": " + std::strerror(error));
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

} // namespace

SystemConnectionFolder::SystemConnectionFolder() : m_charset(TextDecoder::systemCharset()) {}

SystemConnectionFolder::SystemConnectionFolder(std::string charset)
    : m_charset(std::move(charset)) {}

std::vector<std::string> SystemConnectionFolder::listFiles(const std::string& folder) {
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    if (!dir)
        throw failure("Cannot list the folder", folder, errno);
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + '/';
    std::vector<std::string> files;
    while (true) {
        errno = 0;
        const dirent* entry = readdir(dir.get());
        if (!entry) {
            if (errno != 0)
                throw failure("Cannot list the folder", folder, errno);
            break;
        }
        struct stat info {};
        // A link counts as what it points to; a dangling one is no file.
        if (fstatat(dirfd(dir.get()), entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode))
            files.push_back(prefix + entry->d_name);
    }
    return files;
}

std::vector<std::string> SystemConnectionFolder::readLines(const std::string& path) {
    TextDecoder decoder(m_charset);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw failure("Cannot open", path, errno);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        throw failure("Cannot read", path, errno);
    const std::string text = decoder.toUtf8(bytes);

    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos)
            end = text.size();
        if (end > start && text[end - 1] == '\r')
            --end;
        lines.emplace_back(text, start, end - start);
        start = next;
    }
    return lines;
}

} // namespace vantrel::env
