#pragma once

#include <string>

namespace vantrel::logon {

// The prompt reading's own logon settings; each is empty when unset. The windows keep
// the user and the system in the application's settings and the password only in the
// platform's credential store; the command line takes them as options.
class PromptReaderSettings {
public:
    virtual ~PromptReaderSettings() = default;

    virtual std::string promptReaderUser() = 0;
    virtual std::string promptReaderPassword() = 0; // never logged or shown
    virtual std::string promptReaderSystem() = 0;
};

} // namespace vantrel::logon
