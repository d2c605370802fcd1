#include "reportapp/local/SpillFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel::reportapp::local {
namespace {

// Bytes that differ from place to place, so a piece read back out of order shows.
std::string pattern(std::size_t size, std::size_t seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((seed + i) * 131 % 251);
    return bytes;
}

std::string readBack(SpillFile& spill, const std::vector<std::uint64_t>& lengths) {
    std::string bytes;
    spill.rewind();
    for (const std::uint64_t length : lengths)
        spill.copyNext(length, [&](const std::uint8_t* data, std::size_t size) {
            bytes.append(reinterpret_cast<const char*>(data), size);
        });
    return bytes;
}

// Whether the bytes stay in memory or move to a file part way, and however they are read
// back, they come back whole and in order, as often as asked.
TEST(SpillFile, EveryByteReadsBackInOrderWhereverItIsKept) {
    struct Case {
        const char* name;
        std::vector<std::size_t> pieces;
    };
    const Case cases[] = {
        {"nothing", {}},
        {"a few small pieces", {1, 0, 700, 33}},
        {"many pieces past the memory", std::vector<std::size_t>(40, 100'000)},
        {"one piece larger than the memory", {10, 3'000'000, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpillFile spill;
        std::string written;
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            const std::string piece = pattern(c.pieces[i], i);
            spill.append(piece.data(), piece.size());
            written += piece;
        }
        ASSERT_EQ(spill.size(), written.size());
        const std::uint64_t half = written.size() / 2;
        EXPECT_TRUE(readBack(spill, {written.size()}) == written);
        EXPECT_TRUE(readBack(spill, {half, 0, written.size() - half}) == written);
        EXPECT_THROW(readBack(spill, {written.size() + 1}), std::runtime_error);
    }
}

} // namespace
} // namespace vantrel::reportapp::local
