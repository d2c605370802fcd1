#pragma once

#include <QString>

#include <optional>

namespace vantrel::ui {

// The platform's credential store for the prompt reader's password; tests use a fake.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    // What a read found: the password, or nothing with a reason when the store failed.
    struct Reading {
        std::optional<QString> password; // empty when none is stored
        QString error;                   // why the store could not be read, else empty
    };

    virtual Reading readPassword() = 0;
    // Stores the password; an empty text when stored, else why not.
    virtual QString writePassword(const QString& password) = 0;
    // Removes a stored password; an empty text when done or none was stored, else why not.
    virtual QString deletePassword() = 0;
};

} // namespace vantrel::ui
