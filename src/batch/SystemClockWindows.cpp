/*
 * Takes the local time from Windows in whole seconds, dropping the milliseconds.
 */
#include "batch/SystemClock.h"

#include <windows.h>

namespace vantrel::batch {

LocalDateTime SystemClock::now() {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
}

} // namespace vantrel::batch
