/*
 * Logs the prompt reading on: it merges two sources of credentials, replaces the caller's
 * application with a fresh one and hands both to BO_Login. Each way of returning an outcome logs
 * its closing line first.
 */
#include "logon/BOLogin.h"

#include "logon/BO_Login.h"

#include <exception>

namespace vantrel::logon {
namespace {

// The main window is asked only for the values the prompt reader leaves unset.
template <typename Fallback> std::string orElse(std::string value, Fallback fallback) {
    return value.empty() ? fallback() : value;
}

} // namespace

PromptReaderCredentials promptReaderCredentials(PromptReaderSettings& settings,
                                                LogonSettings& mainWindow) {
    PromptReaderCredentials credentials;
    // Each field falls back on its own, so the prompt reader's user can end up paired with the
    // main window's password.
    credentials.user = orElse(settings.promptReaderUser(), [&] { return mainWindow.userName(); });
    credentials.password =
        orElse(settings.promptReaderPassword(), [&] { return mainWindow.password(); });
    credentials.system =
        orElse(settings.promptReaderSystem(), [&] { return mainWindow.cmsText(); });
    return credentials;
}

LoginOutcome BOLogin(reportapp::ReportApplicationFactory& factory,
                     std::shared_ptr<reportapp::ReportApplication>& BOApp,
                     PromptReaderSettings& settings, LogonSettings& mainWindow,
                     log::ActivityLog& log) {
    // Read outside the try block, so an exception from the settings reaches the caller instead of
    // counting as NoApplication.
    const PromptReaderCredentials credentials = promptReaderCredentials(settings, mainWindow);
    try {
        // Emptied first, so that a throwing create leaves the caller with null and not with the
        // earlier application.
        BOApp.reset();
        BOApp = factory.create();
        BOApp->applicationRef()->setAppProperty5(false);
    } catch (const std::exception& error) {
        log.AddToLog(std::string("Could not start the report application: ") + error.what());
        log.AddToLog("Login failed");
        return LoginOutcome::NoApplication;
    }
    const std::string logonType = mainWindow.logonType();
    // No refusal pointer is passed, so the reason for a failed logon is dropped; BOApp still holds
    // the application afterwards.
    if (!BO_Login(*BOApp, credentials.user, credentials.password, logonType, credentials.system,
                  LoginTwin::PromptDialog, log)) {
        log.AddToLog("Login failed");
        return LoginOutcome::Refused;
    }
    log.AddToLog("Login ok");
    return LoginOutcome::LoggedOn;
}

} // namespace vantrel::logon
