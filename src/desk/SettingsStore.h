#pragma once

#include <string>

namespace vantrel::desk {

// Where the windows keep their few settings between runs of the program (the application's
// settings file, the registry); tests use a map.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // The value stored under the key ("promptReader/user"); empty when none is.
    virtual std::string value(const std::string& key) = 0;
    virtual void setValue(const std::string& key, const std::string& value) = 0;
    // Writes what was set to where it is kept.
    virtual void sync() = 0;
};

} // namespace vantrel::desk
