#include "env/ReportFolder.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace vantrel::env {
namespace {

namespace fs = std::filesystem;

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), lowerAscii);
    return text;
}

// Paths are UTF-8 in the core; going through char8_t keeps them so on every platform.
fs::path fromUtf8(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

std::string toUtf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

bool isReportName(const std::string& name) {
    constexpr std::string_view kExtension = ".rep";
    return name.size() >= kExtension.size() &&
           lowerCase(name.substr(name.size() - kExtension.size())) == kExtension;
}

} // namespace

std::vector<std::string> listReportFiles(const std::string& folder) {
    std::error_code error;
    fs::directory_iterator it(fromUtf8(folder), error);
    if (error)
        throw std::runtime_error("Cannot list the report folder \"" + folder +
                                 "\": " + error.message());

    std::vector<std::string> names;
    for (const fs::directory_entry& entry : it) {
        std::error_code typeError;
        if (!entry.is_regular_file(typeError))
            continue;
        std::string name = toUtf8(entry.path().filename());
        if (isReportName(name))
            names.push_back(std::move(name));
    }

    sortReportNames(names);
    return names;
}

void sortReportNames(std::vector<std::string>& names) {
    // Names equal but for letter case keep a fixed order, so every listing agrees.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = lowerCase(a);
        const std::string lb = lowerCase(b);
        return la != lb ? la < lb : a < b;
    });
    names.erase(std::unique(names.begin(), names.end()), names.end());
}

std::vector<std::string> entriesNamed(const std::vector<std::string>& entries,
                                      const std::string& name) {
    if (std::find(entries.begin(), entries.end(), name) != entries.end())
        return {name};
    const std::string wanted = lowerCase(name);
    std::vector<std::string> matches;
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(matches),
                 [&wanted](const std::string& entry) { return lowerCase(entry) == wanted; });
    return matches;
}

} // namespace vantrel::env
