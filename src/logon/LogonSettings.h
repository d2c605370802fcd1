#pragma once

#include <string>

namespace vantrel::logon {

// The logon fields of the main window, each read at the moment it is needed.
class LogonSettings {
public:
    virtual ~LogonSettings() = default;

    virtual std::string userName() = 0;  // UserName
    virtual std::string password() = 0;  // PassWord: the typed text, never shown
    virtual std::string logonType() = 0; // LogonType: the selected text, empty if none
    virtual std::string cmsText() = 0;   // lsCMS: the text field
};

} // namespace vantrel::logon
