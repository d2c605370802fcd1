/*
 * Turns the logon type's text into an action on the application. The text is compared exactly, so
 * "universe" counts as unknown. A failure returns false with its reason in refusal, which stays
 * untouched on success.
 */
#include "logon/BO_Login.h"

#include "reportapp/ReportError.h"

namespace vantrel::logon {

bool BO_Login(reportapp::ReportApplication& app, const std::string& Usrnm, const std::string& Pswrd,
              const std::string& lt, const std::string& system, LoginTwin twin,
              log::ActivityLog& log, std::string* refusal) {
    if (lt == kLogonUniverse) {
        log.AddToLog("Universe login");
        if (twin == LoginTwin::MainWindow)
            log.AddToLog("Logging to " + system);
        try {
            app.logOn(Usrnm, Pswrd, system, kAuthentication, true, false);
        } catch (const reportapp::ReportError& error) {
            if (refusal)
                *refusal = error.description();
            return false;
        }
        return true;
    }
    if (lt == kLogonFreehandSql) {
        log.AddToLog("Standalone mode");
        return true;
    }
    // An empty type, as when nothing is selected, ends here too.
    if (refusal)
        *refusal = "\"" + lt + "\" is no logon type";
    return false;
}

} // namespace vantrel::logon
