#pragma once

#include "ui/CredentialStore.h"

namespace vantrel::ui {

// The password in the platform's credential store through QtKeychain (the Secret Service on
// Linux, the Credential Manager on Windows), never in a plain file.
class KeychainCredentialStore : public CredentialStore {
public:
    Reading readPassword() override;
    QString writePassword(const QString& password) override;
    QString deletePassword() override;
};

} // namespace vantrel::ui
