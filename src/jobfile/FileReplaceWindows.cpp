#include "jobfile/FileReplace.h"

#include "reportapp/com/SystemMessage.h"
#include "reportapp/com/WideText.h"

#include <windows.h>

namespace vantrel::jobfile {

// The C runtime's rename refuses an existing target; the system call replaces it.
bool replaceFile(const std::string& from, const std::string& to, std::string& why) {
    using reportapp::com::toWide;
    if (MoveFileExW(toWide(from).c_str(), toWide(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    why = reportapp::com::systemMessage(GetLastError());
    return false;
}

} // namespace vantrel::jobfile
