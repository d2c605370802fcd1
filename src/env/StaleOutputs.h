#pragma once

#include "env/ProcessTable.h"

#include <string>
#include <vector>

namespace vantrel::env {

// Removes what exports of ended processes left in a folder: the regular files directly in
// it that carry a temporary output name of a process the table does not list. Never
// fails: a folder or a process list that cannot be read, or a file that cannot be removed,
// leaves things as they are. Answers the names removed.
std::vector<std::string> removeStaleOutputs(const std::string& folder, ProcessTable& processes);

} // namespace vantrel::env
