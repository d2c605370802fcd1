#pragma once

#include "batch/JobSpec.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::batch {

// "K/N" with K from 1 to N and N from 1 to kMaxShards; none for anything else.
std::optional<Shard> parseShard(std::string_view text);
std::string shardText(const Shard& shard);
inline constexpr int kMaxShards = 100000;

// The slice, 1 to count, a report file belongs to: 1 + the 64-bit FNV-1a hash of its
// case-folded name (UTF-8) modulo count, the same on every platform.
int shardOf(std::string_view fileName, int count);

// The 64-bit FNV-1a hash of the bytes.
std::uint64_t fnv1a64(std::string_view bytes);

// The name with its capital letters made small: A to Z, and the capitals of Latin-1, Greek
// and Cyrillic; every other character stays as it is.
std::string caseFolded(std::string_view utf8);

// The reports of a list that lie in the shard, in the list's order.
std::vector<std::string> reportsOfShard(const std::vector<std::string>& reports,
                                        const Shard& shard);

} // namespace vantrel::batch
