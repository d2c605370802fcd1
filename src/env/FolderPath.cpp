/*
 * Resolves a job's folder against the process's current folder, so a relative result depends on
 * where that is at the time of the call.
 */
#include "env/FolderPath.h"

#include <filesystem>

namespace vantrel::env {
namespace {

namespace fs = std::filesystem;

std::string toUtf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace

std::string folderOrCurrent(const std::string& folder) {
    return folder.empty() ? toUtf8(fs::current_path()) : folder;
}

std::string absoluteFolder(const std::string& folder) {
    const fs::path given(std::u8string(folder.begin(), folder.end()));
    if (!folder.empty() && given.is_absolute())
        return folder;
    fs::path full = (fs::current_path() / given).lexically_normal();
    // A trailing separator leaves no file name: under /work, both "" and "out/.." are cut to
    // "/work". The root must keep its separator.
    if (!full.has_filename() && full != full.root_path())
        full = full.parent_path();
    return toUtf8(full);
}

} // namespace vantrel::env
