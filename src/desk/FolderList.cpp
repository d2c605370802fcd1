/*
 * Builds the rows of a folder list from a cleaned path: the chain up to the root, then the
 * subfolders. The members change only after the last step that can fail on reading the folder.
 */
#include "desk/FolderList.h"

#include "env/ReportFolder.h"
#include "env/Utf8Path.h"

#include <filesystem>
#include <system_error>

namespace vantrel::desk {
namespace {

namespace fs = std::filesystem;

using env::utf8Path;
using env::utf8Text;

} // namespace

std::string FolderList::cleanPath(const std::string& path) {
    std::error_code error;
    fs::path clean = fs::absolute(utf8Path(path), error).lexically_normal();
    if (error)
        clean = utf8Path(path).lexically_normal();
    // "/srv/old/../reports/" becomes "/srv/reports/", whose empty file name is dropped here; a
    // root such as "/" has none either and is kept.
    if (!clean.has_filename() && clean != clean.root_path())
        clean = clean.parent_path();
    return utf8Text(clean.make_preferred());
}

std::string FolderList::open(const std::string& path) {
    const std::string folder = cleanPath(path);
    std::vector<std::string> subfolders;
    try {
        std::error_code error;
        // Thrown inside the try so that a missing folder and a system_error from the listing give
        // the same message.
        if (!fs::is_directory(utf8Path(folder), error))
            throw std::system_error(error ? error
                                          : std::make_error_code(std::errc::not_a_directory));
        subfolders = env::listSubfolders(folder);
    } catch (const std::system_error& error) {
        return "Cannot open folder \"" + folder + "\": " + error.code().message();
    }

    std::vector<fs::path> chain;
    for (fs::path at = utf8Path(folder);; at = at.parent_path()) {
        chain.insert(chain.begin(), at);
        if (at.parent_path() == at || at.parent_path().empty())
            break;
    }
    // For "/srv/reports" with the subfolder "old" the levels are "/" 0, "srv" 1, "reports" 2 and
    // "old" 3, and the open row is 2.
    std::vector<FolderRow> rows;
    int level = 0;
    for (const fs::path& at : chain) {
        const bool root = at == at.root_path();
        rows.push_back({utf8Text(at), utf8Text(root ? at : at.filename()), level++, true});
    }
    for (const std::string& name : subfolders)
        rows.push_back({utf8Text(utf8Path(folder) / utf8Path(name)), name, level, false});

    m_path = folder;
    m_rows = std::move(rows);
    m_openRow = chain.size() - 1;
    return {};
}

} // namespace vantrel::desk
