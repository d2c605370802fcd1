#pragma once

#include "log/ActivityLog.h"
#include "logon/LogonSettings.h"
#include "logon/PromptReaderSettings.h"
#include "reportapp/ReportApplication.h"

#include <memory>
#include <string>

namespace vantrel::logon {

// The user, password and system the prompt reading logs on with.
struct PromptReaderCredentials {
    std::string user, password, system;
};

// How the prompt reading's logon ended; the walk goes on whatever it is.
enum class LoginOutcome {
    LoggedOn,      // "Login ok"
    Refused,       // the logon was refused or the logon type is unknown: "Login failed"
    NoApplication, // the report application could not be started: "Login failed"
};

// The prompt reading's settings, each unset one replaced by the main window's user name,
// password or CMS text.
PromptReaderCredentials promptReaderCredentials(PromptReaderSettings& settings,
                                                LogonSettings& mainWindow);

// Creates the report application into BOApp, turns AppProperty5 off on its ApplicationRef
// and logs on with the prompt reader's credentials and the main window's logon type,
// ending with "Login ok" or "Login failed". BOApp is empty afterwards when no application
// could be created. The password is never logged.
LoginOutcome BOLogin(reportapp::ReportApplicationFactory& factory,
                     std::shared_ptr<reportapp::ReportApplication>& BOApp,
                     PromptReaderSettings& settings, LogonSettings& mainWindow,
                     log::ActivityLog& log);

} // namespace vantrel::logon
