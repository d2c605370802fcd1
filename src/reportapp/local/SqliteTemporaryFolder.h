#pragma once

#include <string>

namespace vantrel::reportapp::local {

// The folder SQLite puts its temporary files in, found by SQLite's own rule for this
// platform, so the free space the result store spills into can be watched.
std::string sqliteTemporaryFolder();

// What a user sets to give SQLite another temporary folder, as a message names it.
std::string sqliteTemporaryFolderSettings();

} // namespace vantrel::reportapp::local
