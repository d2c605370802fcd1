#pragma once

#include "log/ActivityLog.h"
#include "reportapp/ReportApplication.h"

#include <string>

namespace vantrel::logon {

inline constexpr const char* kLogonUniverse = "Universe";
inline constexpr const char* kLogonFreehandSql = "FreehandSQL";
inline constexpr const char* kAuthentication = "secWinAD";

// The two twins differ only in the lines they log: the main window's also names the CMS.
enum class LoginTwin { MainWindow, PromptDialog };

// Logs on in the given logon type: "Universe" calls LogOn with the system name,
// "FreehandSQL" makes no call, anything else fails without a line of its own.
// True when logged on or standalone; a refused LogOn gives false and is not logged, its
// description going to `refusal` when one is given.
bool BO_Login(reportapp::ReportApplication& app, const std::string& Usrnm, const std::string& Pswrd,
              const std::string& lt, const std::string& system, LoginTwin twin,
              log::ActivityLog& log, std::string* refusal = nullptr);

} // namespace vantrel::logon
