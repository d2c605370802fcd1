#pragma once

#include "desk/CredentialStore.h"
#include "desk/SettingsStore.h"
#include "logon/PromptReaderValues.h"

#include <optional>
#include <string>

namespace vantrel::desk {

// Keeps the prompt reader's user and system in the application's settings and its password
// only in the credential store; when that store is missing the password lives for this
// session only.
class PromptReaderStore {
public:
    PromptReaderStore(SettingsStore& settings, CredentialStore& credentials);

    std::string user() const;
    std::string system() const;
    // Whether a password is stored or kept for this session.
    bool hasPassword() const;

    // Saves the user and the system; a new password replaces the stored one, and
    // forgetPassword removes it. Gives a message for the user when the password could not
    // be stored, else an empty text.
    std::string save(const std::string& user, const std::string& system,
                     const std::optional<std::string>& newPassword, bool forgetPassword);

    // The three settings for a prompt reading; error tells why a stored password could
    // not be read (it is then empty).
    logon::PromptReaderValues values(std::string& error);

private:
    bool passwordStored() const;

    SettingsStore& m_settings;
    CredentialStore& m_credentials;
    std::optional<std::string> m_sessionPassword;
};

} // namespace vantrel::desk
