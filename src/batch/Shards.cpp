/*
 * Splits a list of reports into numbered slices without any coordination between runs. A file name
 * is case-folded, hashed and reduced modulo the slice count, so its slice depends only on the name
 * and the count. Changing the folding or the hash would move reports to other slices, and runs
 * using different rules could then skip or repeat some.
 */
#include "batch/Shards.h"

#include <charconv>

namespace vantrel::batch {
namespace {

std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so the end is compared too: "3x"
    // is refused, as are empty text and a number too large for int.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The small letter of a capital of the folded ranges, or the code point itself.
char32_t folded(char32_t c) {
    // These capitals lie 0x20 below their small letters. 0xD7 is the multiplication sign and 0x3A2
    // is unassigned, so both are left out.
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
        (c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    // This Cyrillic block has a wider gap: 0x401 becomes 0x451.
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    return c;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::optional<Shard> parseShard(std::string_view text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const auto index = wholeNumber(text.substr(0, slash));
    const auto count = wholeNumber(text.substr(slash + 1));
    // Refuses "0/3" and "4/3". In "1/2/3" the part after the first slash is "2/3", which is no
    // whole number.
    if (!index || !count || *count < 1 || *count > kMaxShards || *index < 1 || *index > *count)
        return std::nullopt;
    return Shard{*index, *count};
}

std::string shardText(const Shard& shard) {
    return std::to_string(shard.index) + "/" + std::to_string(shard.count);
}

std::uint64_t fnv1a64(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : bytes) {
        // The cast keeps a byte from 0x80 up from being sign-extended, which would change the hash
        // where char is signed.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string caseFolded(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // Two-byte sequences hold every folded capital beyond ASCII; the rest is copied.
        if (lead >= 0xC2 && lead <= 0xDF && i + 1 < utf8.size() &&
            (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) {
            // The bytes D0 AF give 0x42F, which folds to 0x44F and is written as D1 8F. A folded
            // pair stays two bytes long.
            const char32_t c =
                (char32_t(lead & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
            appendUtf8(out, folded(c));
            i += 2;
        } else {
            // Bytes of longer or malformed sequences are copied one at a time, so bad UTF-8 causes
            // no failure.
            out += static_cast<char>(lead < 0x80 ? folded(lead) : lead);
            ++i;
        }
    }
    return out;
}

int shardOf(std::string_view fileName, int count) {
    // The remainder is taken unsigned, so the result runs from 1 to count. A count below 1 is
    // treated as 1.
    return 1 + static_cast<int>(fnv1a64(caseFolded(fileName)) %
                                static_cast<std::uint64_t>(count < 1 ? 1 : count));
}

std::vector<std::string> reportsOfShard(const std::vector<std::string>& reports,
                                        const Shard& shard) {
    std::vector<std::string> slice;
    // Each report has one slice for a given count, so shards 1/3, 2/3 and 3/3 together cover the
    // list without overlap.
    for (const std::string& report : reports)
        if (shardOf(report, shard.count) == shard.index)
            slice.push_back(report);
    return slice;
}

} // namespace vantrel::batch
