/*
 * Writes and reads back the names of temporary export files, which hold a process id and a second
 * number between a fixed prefix and suffix. The reader accepts just the forms the writer can
 * produce, so a file whose name is merely similar yields no process id.
 */
#include "reportapp/TemporaryOutputName.h"

#include <charconv>

namespace vantrel::reportapp {
namespace {

constexpr std::string_view kPrefix = ".vantrel-";
constexpr std::string_view kSuffix = ".tmp";

// A decimal number as temporaryOutputName writes it: digits only, no leading zero.
std::optional<std::uint64_t> canonicalNumber(std::string_view text) {
    // A lone "0" passes, while "" and "07" are refused.
    if (text.empty() || (text.size() > 1 && text.front() == '0'))
        return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The conversion stops at the first non-digit, so "12a" ends early, and a number of 2^64 or
    // more sets the error; both are refused.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::string temporaryOutputName(std::uint64_t process, std::uint64_t number) {
    return std::string(kPrefix) + std::to_string(process) + "-" + std::to_string(number) +
           std::string(kSuffix);
}

std::optional<std::uint64_t> temporaryOutputProcess(std::string_view name) {
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix))
        return std::nullopt;
    // The prefix ends in a dash and the suffix holds none, so the two cannot overlap and both cuts
    // stay inside the name.
    name.remove_prefix(kPrefix.size());
    name.remove_suffix(kSuffix.size());
    // From ".vantrel-12-3.tmp" the text left is "12-3", giving 12 and 3; a further dash would fall
    // into the second part and fail there.
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos)
        return std::nullopt;
    const auto process = canonicalNumber(name.substr(0, dash));
    if (!process || !canonicalNumber(name.substr(dash + 1)))
        return std::nullopt;
    return process;
}

} // namespace vantrel::reportapp
