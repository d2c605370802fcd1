#pragma once

#include "jobfile/JobSettings.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace vantrel::jobfile {

// A job file that cannot be read or holds what a job may not: the message names the file,
// the key and, where known, the line and column.
class JobFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads and writes job files: TOML whose keys are vantrel-batch's long options.
class JobFile {
public:
    // Throws JobFileError for a malformed file, an unknown key, a wrong type, a value
    // outside its list, or any password.
    static JobSettings read(const std::string& path);
    // Reads a job file's text as if it were the file at `path`; throws as read does.
    static JobSettings fromText(const std::string& path, std::string_view text);

    // Writes the settings that are set, replacing the file whole; throws JobFileError.
    static void write(const std::string& path, const JobSettings& settings);
};

} // namespace vantrel::jobfile
