#pragma once

#include "logon/PromptReaderSettings.h"

#include <string>

namespace vantrel::logon {

// The prompt reader's settings over plain values: the command line's options, the window's
// settings as taken when a prompt reading starts, and tests. An empty one makes the logon
// take the main window's user, password or CMS.
struct PromptReaderValues : PromptReaderSettings {
    std::string user;
    std::string password;
    std::string system;

    std::string promptReaderUser() override { return user; }
    std::string promptReaderPassword() override { return password; }
    std::string promptReaderSystem() override { return system; }
};

} // namespace vantrel::logon
