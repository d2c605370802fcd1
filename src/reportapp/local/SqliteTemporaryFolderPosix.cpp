#include "reportapp/local/SqliteTemporaryFolder.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace vantrel::reportapp::local {

std::string sqliteTemporaryFolder() {
    // SQLite takes the first of these that is a folder it may write to and enter, and the
    // current folder when none is.
    const char* const candidates[] = {sqlite3_temp_directory,
                                      std::getenv("SQLITE_TMPDIR"),
                                      std::getenv("TMPDIR"),
                                      "/var/tmp",
                                      "/usr/tmp",
                                      "/tmp"};
    for (const char* folder : candidates) {
        struct stat status {};
        if (folder && ::stat(folder, &status) == 0 && S_ISDIR(status.st_mode) &&
            ::access(folder, W_OK | X_OK) == 0)
            return folder;
    }
    return ".";
}

std::string sqliteTemporaryFolderSettings() {
    return "SQLITE_TMPDIR or TMPDIR";
}

} // namespace vantrel::reportapp::local
