#pragma once

#include <string>
#include <string_view>

namespace vantrel::log {

// Whether a text from a file holds a control character (below U+0020, or DEL).
bool holdsControl(std::string_view text);

// A text from a file as a message quotes it: each control character written as \xNN, so that
// a log line holds it whole and a terminal shown it runs none of it.
std::string shownText(std::string_view text);

// The shown text in double quotes, as messages quote a name or a path.
std::string quotedText(std::string_view text);

} // namespace vantrel::log
