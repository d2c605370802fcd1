/*
 * Fills the settings of a run from the options. makeRunSettings() settles the folders, checks that
 * the source exists, lists its reports, refuses a wanted name that is not among them and marks the
 * selected entries. Paths pass between std::string and std::filesystem as UTF-8, whatever the
 * platform's narrow encoding is.
 */
#include "cli/CliRunSettings.h"

#include "cli/UsageError.h"
#include "env/ReportFolder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace vantrel::cli {
namespace {

namespace fs = std::filesystem;

void requireFolder(const std::string& folder) {
    std::error_code error;
    // With the error code overload, a path that cannot be examined counts as missing instead of
    // throwing.
    if (!fs::is_directory(fs::path(std::u8string(folder.begin(), folder.end())), error))
        throw UsageError("The source folder \"" + folder + "\" does not exist");
}

} // namespace

std::string folderOrCurrent(const std::string& folder) {
    if (!folder.empty())
        return folder;
    const std::u8string current = fs::current_path().u8string();
    return std::string(current.begin(), current.end());
}

std::string absoluteFolder(const std::string& folder) {
    const fs::path given(std::u8string(folder.begin(), folder.end()));
    if (!folder.empty() && given.is_absolute())
        return folder;
    // With /data as the current folder, "../out/" becomes "/out/" and then loses its trailing
    // separator, giving "/out". An empty folder gives "/data" in the same way. A bare root has no
    // file name either, but must stay whole.
    fs::path full = (fs::current_path() / given).lexically_normal();
    if (!full.has_filename() && full != full.root_path())
        full = full.parent_path();
    const std::u8string text = full.u8string();
    return std::string(text.begin(), text.end());
}

batch::RunSettingsValues makeRunSettings(const CliOptions& options, const std::string& password) {
    batch::RunSettingsValues settings;
    settings.user = options.user;
    settings.pass = password;
    settings.logon = options.logon;
    settings.cms = options.cms;
    settings.source = folderOrCurrent(options.source);
    settings.target = absoluteFolder(options.target);
    settings.format = options.format;
    settings.prompts = options.applyPrompts;
    settings.affix = !options.affixKind.empty();
    settings.kind = options.affixKind;
    settings.after = options.affixAfter;

    requireFolder(settings.source);
    std::vector<std::string> names;
    try {
        names = env::listReportFiles(settings.source);
    } catch (const std::exception& error) {
        throw UsageError(error.what());
    }
    for (const std::string& wanted : options.reports) {
        if (std::find(names.begin(), names.end(), wanted) == names.end())
            throw UsageError("\"" + wanted + "\" is no report of the source folder \"" +
                             settings.source + "\"");
    }
    for (std::string& name : names) {
        // Settled before the move below, which takes the text out of name. Entries keep the order
        // of the listing, not that of the --report options.
        const bool selected = options.reports.empty() ||
                              std::find(options.reports.begin(), options.reports.end(), name) !=
                                  options.reports.end();
        settings.entries.push_back({std::move(name), selected});
    }
    return settings;
}

} // namespace vantrel::cli
