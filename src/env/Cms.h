#pragma once

#include "env/ConnectionFolder.h"
#include "log/MessageSink.h"
#include "reportapp/ReportApplication.h"

#include <memory>
#include <string>
#include <vector>

namespace vantrel::env {

// The key whose value names a CMS in a connection file.
inline constexpr const char* kCmsKey = "connection.common.config_name";

// The message shown once for each connection file that cannot be read.
inline constexpr const char* kCmsReadError = "Error while reading CMS keys";

// The value of the first line whose first "="-separated piece is exactly the key: the text
// after the first "=" up to the next "=" or the line's end, untrimmed. Empty when no line
// is the key line; blank lines and a bare key without "=" are passed over.
std::string GetCMS(const std::vector<std::string>& lines);

// The connection folder under a profile folder: profile, separator, "My Documents",
// separator, "My Business Objects Documents", separator, "LocData", separator.
std::string connectionFolderPath(const std::string& profile);

// Creates the report application into BOApp, reads its USERPROFILE variable, calls
// AppMethod25, and gives one entry per file directly in the connection folder, in listing
// order: the file's CMS name, or empty. A file that cannot be read gives an empty entry and
// the message "Error while reading CMS keys". A connection folder that is missing or cannot
// be listed gives an empty list without a message; a report application that cannot be
// started or has no profile gives an empty list and one message with the cause. BOApp is empty
// afterwards when no application could be created.
std::vector<std::string> ReadCMS(reportapp::ReportApplicationFactory& factory,
                                 std::shared_ptr<reportapp::ReportApplication>& BOApp,
                                 ConnectionFolder& folder, log::MessageSink& messages);

} // namespace vantrel::env
