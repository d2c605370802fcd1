#pragma once

#include "batch/JobSpec.h"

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

// Reads and writes job files: TOML whose keys are vantrel-batch's long options. A key the
// file leaves out takes the job value's default; a [prompt] table without apply-prompts
// ticks it. The words of a choice are read without regard to letter case.
class JobFile {
public:
    // Throws JobFileError for a malformed file, an unknown key, a wrong type, a value
    // outside its list, or any password. Relative folders and files in it (source, target,
    // password files, profile, summary) are taken from the job file's own folder.
    static batch::JobSpec read(const std::string& path);
    // Reads a job file's text as if it were the file at `path`, its paths as they are;
    // throws as read does.
    static batch::JobSpec fromText(const std::string& path, std::string_view text);

    // Writes the job, replacing the file whole; what it reads back is the same job. Throws
    // JobFileError.
    static void write(const std::string& path, const batch::JobSpec& job);
};

} // namespace vantrel::jobfile
