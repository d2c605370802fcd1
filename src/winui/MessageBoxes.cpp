/*
 * Shows each message in a task-modal box and returns only after the user has closed it.
 */
#include "winui/MessageBoxes.h"

#include "reportapp/com/WideText.h"

#include <windows.h>

namespace vantrel::winui {

void MessageBoxes::showMessage(std::string_view text) {
    MessageBoxW(GetActiveWindow(), reportapp::com::toWide(text).c_str(), L"Vantrel",
                MB_OK | MB_TASKMODAL);
}

} // namespace vantrel::winui
