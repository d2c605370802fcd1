#pragma once

#include <string>
#include <string_view>

namespace vantrel::reportapp {

// Whether a byte is an ASCII control character (NUL to US, and DEL), which no output file
// name may hold.
bool isControlCharacter(char c);

// The text with each control character written as \xNN, so that a message shows it whole
// on one line.
std::string visibleText(std::string_view text);

} // namespace vantrel::reportapp
