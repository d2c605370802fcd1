#pragma once

#include <optional>
#include <string>

namespace vantrel::desk {

// The platform's credential store for the prompt reader's password; tests use a fake.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    // What a read found: the password, or nothing with a reason when the store failed.
    struct Reading {
        std::optional<std::string> password; // empty when none is stored
        std::string error;                   // why the store could not be read, else empty
    };

    virtual Reading readPassword() = 0;
    // Stores the password; an empty text when stored, else why not.
    virtual std::string writePassword(const std::string& password) = 0;
    // Removes a stored password; an empty text when done or none was stored, else why not.
    virtual std::string deletePassword() = 0;
};

} // namespace vantrel::desk
