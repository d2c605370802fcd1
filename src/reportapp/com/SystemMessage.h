#pragma once

#include <cstdint>
#include <string>

namespace vantrel::reportapp::com {

// The system's text for an HRESULT or a Win32 error code, without the trailing line break;
// a code the system has no text for gives its number in hexadecimal.
std::string systemMessage(std::uint32_t code);

} // namespace vantrel::reportapp::com
