#pragma once

#include "logon/LogonSettings.h"
#include "logon/PromptReaderSettings.h"

#include <string>

namespace vantrel::support {

// The main window's logon fields as plain values.
struct FakeLogonSettings : logon::LogonSettings {
    std::string user = "main-user", pass = "main-secret", type = "Universe", cms = "MAIN_CMS";

    std::string userName() override { return user; }
    std::string password() override { return pass; }
    std::string logonType() override { return type; }
    std::string cmsText() override { return cms; }
};

// The prompt reader's own settings as plain values.
struct FakePromptReaderSettings : logon::PromptReaderSettings {
    std::string user = "reader", pass = "reader-secret", system = "READER_CMS";

    std::string promptReaderUser() override { return user; }
    std::string promptReaderPassword() override { return pass; }
    std::string promptReaderSystem() override { return system; }
};

} // namespace vantrel::support
