#pragma once

#include "env/ProcessTable.h"

#include <string>

namespace vantrel::env {

// The report application's process name, ended after a job and a prompt reading.
inline constexpr const char* kReportProcessName = "busobj.exe";

// Ends every process of the current user whose trimmed, lower-cased name contains the
// lower-cased text. Reports nothing: a failure to end one process does not stop the rest.
void KillProcess(ProcessTable& table, std::string name);

} // namespace vantrel::env
