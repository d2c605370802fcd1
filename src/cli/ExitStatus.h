#pragma once

namespace vantrel::cli {

// Exit statuses of vantrel-batch, for schedulers.
inline constexpr int kExitOk = 0;           // every selected report exported; or the walk ran
inline constexpr int kExitSomeFailed = 1;   // at least one selected report failed
inline constexpr int kExitCouldNotRun = 2;  // no report application, or the logon failed
inline constexpr int kExitUsage = 64;       // the command line is wrong
inline constexpr int kExitSignalBase = 128; // + the number of the signal that stopped the job

} // namespace vantrel::cli
