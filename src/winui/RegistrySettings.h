#pragma once

#include "desk/SettingsStore.h"

#include <string>

namespace vantrel::winui {

// The windows' settings in the current user's registry: a key "promptReader/user" is the
// value "user" of the subkey "promptReader" under the root (HKEY_CURRENT_USER\Software\Vantrel).
class RegistrySettings : public desk::SettingsStore {
public:
    explicit RegistrySettings(std::wstring root = L"Software\\Vantrel") : m_root(std::move(root)) {}

    std::string value(const std::string& key) override;
    void setValue(const std::string& key, const std::string& value) override;
    // Every value is written as it is set.
    void sync() override {}

private:
    std::wstring m_root;
};

} // namespace vantrel::winui
