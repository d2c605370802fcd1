/*
 * Splits the prompt reader's logon between the settings, which hold the user, the system and a
 * flag, and the credential store, which holds the password. save() decides where the password
 * lives, and values() follows the same order when reading: the session password first, then the
 * stored one if the flag is set.
 */
#include "ui/PromptReaderStore.h"

namespace vantrel::ui {
namespace {

const QString kUserKey = QStringLiteral("promptReader/user");
const QString kSystemKey = QStringLiteral("promptReader/system");
// Only a flag, so the credential store is asked only when it holds something.
const QString kStoredKey = QStringLiteral("promptReader/passwordStored");

} // namespace

PromptReaderStore::PromptReaderStore(QSettings& settings, CredentialStore& credentials)
    : m_settings(settings), m_credentials(credentials) {}

QString PromptReaderStore::user() const {
    return m_settings.value(kUserKey).toString();
}

QString PromptReaderStore::system() const {
    return m_settings.value(kSystemKey).toString();
}

bool PromptReaderStore::hasPassword() const {
    return m_sessionPassword.has_value() || m_settings.value(kStoredKey, false).toBool();
}

// forgetPassword wins over newPassword. With neither, the password stays as it is.
QString PromptReaderStore::save(const QString& user, const QString& system,
                                const std::optional<QString>& newPassword, bool forgetPassword) {
    m_settings.setValue(kUserKey, user);
    m_settings.setValue(kSystemKey, system);
    QString message;
    if (forgetPassword) {
        m_sessionPassword.reset();
        if (const QString error = m_credentials.deletePassword(); !error.isEmpty())
            message = QStringLiteral("The stored password could not be removed: %1").arg(error);
        // Cleared even if the deletion failed, so values() no longer asks for that password.
        m_settings.setValue(kStoredKey, false);
    } else if (newPassword) {
        if (const QString error = m_credentials.writePassword(*newPassword); error.isEmpty()) {
            // A session password left from an earlier failure would hide the stored one.
            m_sessionPassword.reset();
            m_settings.setValue(kStoredKey, true);
        } else {
            m_sessionPassword = *newPassword;
            // An older stored password must not come back in the next session in place of the one
            // just entered.
            m_settings.setValue(kStoredKey, false);
            message = QStringLiteral("The password is not stored: %1 It is used until Vantrel "
                                     "closes.")
                          .arg(error);
        }
    }
    m_settings.sync();
    return message;
}

// error is written only when the credential store is asked; otherwise the caller's text stays
// unchanged.
logon::PromptReaderValues PromptReaderStore::values(QString& error) {
    logon::PromptReaderValues values;
    values.user = user().toStdString();
    values.system = system().toStdString();
    if (m_sessionPassword) {
        values.password = m_sessionPassword->toStdString();
    } else if (m_settings.value(kStoredKey, false).toBool()) {
        const CredentialStore::Reading reading = m_credentials.readPassword();
        error =
            reading.error.isEmpty()
                ? QString()
                : QStringLiteral("The stored password could not be read: %1").arg(reading.error);
        values.password = reading.password.value_or(QString()).toStdString();
    }
    return values;
}

} // namespace vantrel::ui
