#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::reportapp {

// The name of an export's temporary file beside its target, ".vantrel-<pid>-<n>.tmp": short,
// so that every final name a folder takes leaves room for it, and recognisable, so that a
// later job can remove what a process that has ended left behind.
std::string temporaryOutputName(std::uint64_t process, std::uint64_t number);

// The process id that a temporary output name carries; none for every other name.
std::optional<std::uint64_t> temporaryOutputProcess(std::string_view name);

} // namespace vantrel::reportapp
