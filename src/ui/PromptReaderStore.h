#pragma once

#include "logon/PromptReaderValues.h"
#include "ui/CredentialStore.h"

#include <QSettings>
#include <QString>

#include <optional>

namespace vantrel::ui {

// Keeps the prompt reader's user and system in the application's settings and its password
// only in the credential store; when that store is missing the password lives for this
// session only.
class PromptReaderStore {
public:
    PromptReaderStore(QSettings& settings, CredentialStore& credentials);

    QString user() const;
    QString system() const;
    // Whether a password is stored or kept for this session.
    bool hasPassword() const;

    // Saves the user and the system; a new password replaces the stored one, and
    // forgetPassword removes it. Gives a message for the user when the password could not
    // be stored, else an empty text.
    QString save(const QString& user, const QString& system,
                 const std::optional<QString>& newPassword, bool forgetPassword);

    // The three settings for a prompt reading; error tells why a stored password could
    // not be read (it is then empty).
    logon::PromptReaderValues values(QString& error);

private:
    QSettings& m_settings;
    CredentialStore& m_credentials;
    std::optional<QString> m_sessionPassword;
};

} // namespace vantrel::ui
