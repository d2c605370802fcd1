/*
 * Lists the reports and subfolders of a folder, and picks from a listing the entries that a given
 * name means. The extension test, the sort and the name match share one folding of letter case, so
 * they agree on which names are equal. Folders are read entry by entry, filtered, and sorted at
 * the end, because the file system gives no fixed order.
 */
#include "env/ReportFolder.h"

#include "env/Utf8Path.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

namespace vantrel::env {
namespace {

namespace fs = std::filesystem;

// Only A to Z change, whatever the locale, so the bytes of a multi-byte UTF-8 character stay
// whole; "Ä" and "ä" remain different.
char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), lowerAscii);
    return text;
}

bool isReportName(const std::string& name) {
    constexpr std::string_view kExtension = ".rep";
    // The length test comes first because the subtraction would wrap around for a name shorter
    // than four characters.
    return name.size() >= kExtension.size() &&
           lowerCase(name.substr(name.size() - kExtension.size())) == kExtension;
}

// Names equal but for letter case keep a fixed order, so every listing agrees. Each name's
// small letters are made once, not at every comparison of a large folder's sort.
void sortNames(std::vector<std::string>& names) {
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(names.size());
    for (std::string& name : names) {
        std::string key = lowerCase(name);
        keyed.emplace_back(std::move(key), std::move(name));
    }
    // Pairs compare by small-letter key and then by the name itself: "b.rep", "a.rep", "A.rep"
    // become "A.rep", "a.rep", "b.rep".
    std::sort(keyed.begin(), keyed.end());
    for (std::size_t i = 0; i < keyed.size(); ++i)
        names[i] = std::move(keyed[i].second);
}

} // namespace

std::vector<std::string> listReportFiles(const std::string& folder) {
    std::error_code error;
    fs::directory_iterator it(utf8Path(folder), error);
    if (error)
        throw std::runtime_error("Cannot list the report folder \"" + folder +
                                 "\": " + error.message());

    std::vector<std::string> names;
    for (const fs::directory_entry& entry : it) {
        // With an error code, an entry whose type cannot be read is skipped instead of ending the
        // whole listing.
        std::error_code typeError;
        if (!entry.is_regular_file(typeError))
            continue;
        std::string name = utf8Text(entry.path().filename());
        if (isReportName(name))
            names.push_back(std::move(name));
    }

    sortReportNames(names);
    return names;
}

void sortReportNames(std::vector<std::string>& names) {
    sortNames(names);
    // std::unique drops only equal neighbours, so the sort must come first. Names that differ in
    // letter case both stay.
    names.erase(std::unique(names.begin(), names.end()), names.end());
}

std::vector<std::string> entriesNamed(const std::vector<std::string>& entries,
                                      const std::string& name) {
    // With "a.rep" and "A.rep" listed, "a.rep" gives just that one, while "A.REP" gives both.
    if (std::find(entries.begin(), entries.end(), name) != entries.end())
        return {name};
    const std::string wanted = lowerCase(name);
    std::vector<std::string> matches;
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(matches),
                 [&wanted](const std::string& entry) { return lowerCase(entry) == wanted; });
    return matches;
}

std::vector<std::string> listSubfolders(const std::string& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(utf8Path(folder))) {
        std::error_code typeError;
        std::string name = utf8Text(entry.path().filename());
        if (entry.is_directory(typeError) && !name.starts_with('.'))
            names.push_back(std::move(name));
    }
    sortNames(names);
    return names;
}

} // namespace vantrel::env
