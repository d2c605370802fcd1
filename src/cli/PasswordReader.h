#pragma once

#include <istream>
#include <string>

namespace vantrel::cli {

// The first line of a stream, without its line end (LF or CR LF); empty at the end of input.
std::string readFirstLine(std::istream& in);

// The first line of a password file; throws UsageError naming the file when it is a folder
// or cannot be read. The password itself never appears in a message.
std::string readPasswordFile(const std::string& path);

} // namespace vantrel::cli
