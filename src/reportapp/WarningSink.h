#pragma once

#include <functional>
#include <string>

namespace vantrel::reportapp {

// Where an engine tells a person of something amiss that fails nothing, such as a report
// file declaring a column its result lacks; an empty sink drops the message.
using WarningSink = std::function<void(const std::string& message)>;

} // namespace vantrel::reportapp
