#pragma once

#include "logon/PromptReaderSettings.h"

#include <string>

namespace vantrel::ui {

// The prompt reader's settings as taken when a prompt reading starts, for its worker.
struct PromptReaderValues : logon::PromptReaderSettings {
    std::string user;
    std::string password;
    std::string system;

    std::string promptReaderUser() override { return user; }
    std::string promptReaderPassword() override { return password; }
    std::string promptReaderSystem() override { return system; }
};

} // namespace vantrel::ui
