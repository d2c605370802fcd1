#pragma once

#include "desk/CredentialStore.h"

#include <string>

namespace vantrel::winui {

// The prompt reader's password as a generic credential of the current user in the Windows
// credential manager.
class CredentialManagerStore : public desk::CredentialStore {
public:
    explicit CredentialManagerStore(std::wstring target = L"Vantrel/PromptReaderPassword")
        : m_target(std::move(target)) {}

    Reading readPassword() override;
    std::string writePassword(const std::string& password) override;
    std::string deletePassword() override;

private:
    std::wstring m_target;
};

} // namespace vantrel::winui
