#pragma once

#include "logon/LogonSettings.h"
#include "prompts/ReportSelection.h"

#include <string>

namespace vantrel::batch {

// Everything a job reads from the main window, each value read when it is needed.
class RunSettings : public logon::LogonSettings, public prompts::ReportSelection {
public:
    virtual std::string targetFolder() = 0; // the folder last opened in TargetFolder(1)
    virtual std::string outputFormat() = 0; // "Excel", "PDF", "RTF" or "TXT"
    virtual bool applyPrompts() = 0;        // ApplyPrompts ticked
    virtual bool affixOn() = 0;             // Ops ticked
    virtual std::string affixKind() = 0;    // Prefix: "Date", "DateTime" or empty
    virtual bool affixAfter() = 0;          // btAfter selected
};

} // namespace vantrel::batch
