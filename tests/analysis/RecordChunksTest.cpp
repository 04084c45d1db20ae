// The blocks that hold a tree's records until the document takes them: the bytes come
// out in order whatever the pieces they came in and wherever the blocks lay (in memory
// or in the scratch file past the bytes kept in memory), and each block is released as
// it is copied.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "analysis/RecordChunks.h"

using namespace varnel;

namespace {

std::vector<std::uint8_t> Pattern(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>((i * 131 + i / 251) & 0xFF);
    return bytes;
}

TEST(RecordChunks, BytesComeOutInOrderFromMemoryAndDisk) {
    struct Case {
        std::uint64_t chunk, inMemory;
        std::vector<std::size_t> pieces;
        std::uint64_t heldAtEnd;  // the bytes still in memory before moving out
    };
    const std::vector<Case> cases = {
        {64, 1 << 20, {10, 54, 64, 1, 200}, 384},  // all in memory: 329 bytes in 6 blocks
        {64, 128, {10, 54, 64, 1, 200}, 192},      // the first 128 bytes and the last block stay
        {64, 0, {64, 64, 64}, 64},                 // every full block but the last on disk
        {64, 0, {0, 3}, 64},                       // one block, not full
        {100, 0, {1000}, 100},                     // one piece over many blocks
        {64, 0, {}, 0},
    };
    for (const Case& c : cases) {
        std::size_t total = 0;
        for (std::size_t p : c.pieces) total += p;
        const std::vector<std::uint8_t> bytes = Pattern(total);
        RecordChunks chunks("Bad Treevoid memory Allocation", c.chunk, c.inMemory);
        std::size_t at = 0;
        for (std::size_t p : c.pieces) {
            chunks.append(bytes.data() + at, p);
            at += p;
        }
        EXPECT_EQ(chunks.size(), total);
        EXPECT_EQ(chunks.bytesInMemory(), c.heldAtEnd) << c.chunk << " " << c.inMemory << " " << total;
        std::vector<std::uint8_t> out(total + 1, 0xEE);
        chunks.moveHeldTo(out.data());
        EXPECT_EQ(chunks.bytesInMemory(), 0u);
        chunks.moveTo(out.data());
        EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.end() - 1), bytes) << c.chunk << " " << c.inMemory;
        EXPECT_EQ(out.back(), 0xEE);  // nothing past the end
        EXPECT_EQ(chunks.size(), 0u);
    }
}

}  // namespace
