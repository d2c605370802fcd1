#pragma once

#include "logon/PromptReaderSettings.h"

#include <string>

namespace vantrel::cli {

// The prompt reading's logon settings from --reader-user, --reader-password-file and
// --reader-system; an empty one makes the logon take the job's user, password or CMS.
struct CliPromptReaderSettings : logon::PromptReaderSettings {
    std::string user;
    std::string password;
    std::string system;

    std::string promptReaderUser() override { return user; }
    std::string promptReaderPassword() override { return password; }
    std::string promptReaderSystem() override { return system; }
};

} // namespace vantrel::cli
