/*
 * Splits the prompt reader's logon between two stores: user and system go to the settings, the
 * password to the credential store or, when writing there fails, to m_sessionPassword. save()
 * picks the place and records it in the passwordStored flag; hasPassword() and values() follow
 * that choice, and values() takes the session password first.
 */
#include "desk/PromptReaderStore.h"

namespace vantrel::desk {
namespace {

const std::string kUserKey = "promptReader/user";
const std::string kSystemKey = "promptReader/system";
// Only a flag, so the credential store is asked only when it holds something.
const std::string kStoredKey = "promptReader/passwordStored";

} // namespace

PromptReaderStore::PromptReaderStore(SettingsStore& settings, CredentialStore& credentials)
    : m_settings(settings), m_credentials(credentials) {}

std::string PromptReaderStore::user() const {
    return m_settings.value(kUserKey);
}

std::string PromptReaderStore::system() const {
    return m_settings.value(kSystemKey);
}

bool PromptReaderStore::passwordStored() const {
    return m_settings.value(kStoredKey) == "true";
}

bool PromptReaderStore::hasPassword() const {
    return m_sessionPassword.has_value() || passwordStored();
}

std::string PromptReaderStore::save(const std::string& user, const std::string& system,
                                    const std::optional<std::string>& newPassword,
                                    bool forgetPassword) {
    m_settings.setValue(kUserKey, user);
    m_settings.setValue(kSystemKey, system);
    std::string message;
    // Forgetting wins over a new password given in the same call.
    if (forgetPassword) {
        m_sessionPassword.reset();
        if (const std::string error = m_credentials.deletePassword(); !error.empty())
            message = "The stored password could not be removed: " + error;
        // Cleared even when the deletion failed, so values() no longer asks for the entry.
        m_settings.setValue(kStoredKey, "false");
    } else if (newPassword) {
        if (const std::string error = m_credentials.writePassword(*newPassword); error.empty()) {
            // A session password left here would hide the one just stored, as values() prefers it.
            m_sessionPassword.reset();
            m_settings.setValue(kStoredKey, "true");
        } else {
            m_sessionPassword = *newPassword;
            // With the flag false, a password stored earlier is not read in a later session in
            // place of this one.
            m_settings.setValue(kStoredKey, "false");
            message = "The password is not stored: " + error + " It is used until Vantrel closes.";
        }
    }
    m_settings.sync();
    return message;
}

// error is assigned only when the credential store is read; the other paths leave the caller's
// text as it was.
logon::PromptReaderValues PromptReaderStore::values(std::string& error) {
    logon::PromptReaderValues values;
    values.user = user();
    values.system = system();
    if (m_sessionPassword) {
        values.password = *m_sessionPassword;
    } else if (passwordStored()) {
        const CredentialStore::Reading reading = m_credentials.readPassword();
        error = reading.error.empty() ? std::string()
                                      : "The stored password could not be read: " + reading.error;
        values.password = reading.password.value_or(std::string());
    }
    return values;
}

} // namespace vantrel::desk
