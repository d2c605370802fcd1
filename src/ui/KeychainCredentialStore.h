#pragma once

#include "desk/CredentialStore.h"

namespace vantrel::ui {

// The password in the platform's credential store through QtKeychain (the Secret Service on
// Linux, the Credential Manager on Windows), never in a plain file.
class KeychainCredentialStore : public desk::CredentialStore {
public:
    Reading readPassword() override;
    std::string writePassword(const std::string& password) override;
    std::string deletePassword() override;
};

} // namespace vantrel::ui
