// The job slots' block: every part keeps its doubles or elements aligned, a part
// never overlaps the next, an input that does not fit is refused, and a block comes
// back for the next run of jobs without ever being handed to two runs at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "core/WaveHeader.h"
#include "platform/Failure.h"
#include "platform/SlotBlocks.h"

using namespace varnel;

namespace {

TEST(SlotBlocks, PartsAreAlignedAndApart) {
    struct Layout {
        SlotLayout layout;
        std::size_t head;  // the bytes in front of the aligned ones
    };
    for (const Layout& l : {Layout{SlotLayout::DoubleBuffer, kHeaderSize}, Layout{SlotLayout::Array, 0}}) {
        for (std::uint64_t bytes : {0ull, 1ull, 8ull, 20ull, 100ull, 4097ull}) {
            SlotBlocks blocks(5, bytes, "test", l.layout);
            const std::uint64_t whole = l.head + bytes;
            for (std::size_t i = 0; i < 5; ++i) {
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks.part(i) + l.head) % 16, 0u) << bytes << " " << i;
                if (i > 0) {
                    EXPECT_GE(blocks.part(i) - blocks.part(i - 1), static_cast<std::ptrdiff_t>(whole));
                }
            }
            // Every part can be written in full without touching its neighbours.
            for (std::size_t i = 0; i < 5; ++i) std::memset(blocks.part(i), static_cast<int>(i + 1), whole);
            for (std::size_t i = 0; i < 5; ++i)
                for (std::uint64_t b = 0; b < whole; ++b) ASSERT_EQ(blocks.part(i)[b], i + 1) << bytes;
        }
    }
}

// A kept block goes only to slots of its own layout, whose alignment it has.
TEST(SlotBlocks, AKeptBlockGoesBackOnlyToItsOwnLayout) {
    const std::uint8_t* kept = nullptr;
    {
        SlotBlocks run(64, 2000, "test");
        kept = run.part(0);
    }
    SlotBlocks lists(64, 2000 + kHeaderSize, "test", SlotLayout::Array);
    EXPECT_NE(lists.part(0), kept);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(lists.part(0)) % 16, 0u);
    SlotBlocks values(64, 2000, "test");
    EXPECT_EQ(values.part(0), kept);
}

TEST(SlotBlocks, FillCopiesTheWholeSourceOrRefusesIt) {
    SlotBlocks blocks(3, 16, "test");
    HeapBlock fits = HeapBlock::allocate(kHeaderSize + 16, "test");
    for (std::size_t b = 0; b < fits.size(); ++b) fits.data()[b] = static_cast<std::uint8_t>(b);
    EXPECT_EQ(blocks.fill(2, fits), blocks.part(2));
    EXPECT_EQ(std::memcmp(blocks.part(2), fits.data(), fits.size()), 0);
    HeapBlock tooLarge = HeapBlock::allocate(kHeaderSize + 4096, "test");
    EXPECT_THROW(blocks.fill(1, tooLarge), Failure);
}

TEST(SlotBlocks, ABlockComesBackForTheNextRunButNeverTwice) {
    const std::uint8_t* first = nullptr;
    {
        SlotBlocks run(64, 1000, "test");
        first = run.part(0);
    }
    SlotBlocks next(64, 1000, "test");
    EXPECT_EQ(next.part(0), first);      // kept from the run before
    SlotBlocks beside(64, 1000, "test");  // while `next` holds it
    EXPECT_NE(beside.part(0), next.part(0));
}

// Parts that one block would not hold (the work buffers of a long stretch, each within
// a block's limit) get a block each: still aligned, apart and whole, and filled as one
// block's parts are.
TEST(SlotBlocks, PartsBeyondOneBlocksLimitGetABlockEach) {
    struct Case {
        std::size_t slots;
        std::uint64_t bytes, limit;
    };
    for (const Case& c : {Case{4, 1000, 4 * 1088}, Case{4, 1000, 4 * 1088 - 1}, Case{3, 5000, 5100},
                          Case{1, 5000, 100}}) {
        for (SlotLayout layout : {SlotLayout::DoubleBuffer, SlotLayout::Array}) {
            const std::size_t head = layout == SlotLayout::DoubleBuffer ? kHeaderSize : 0;
            SlotBlocks blocks(c.slots, c.bytes, "test", layout, c.limit);
            for (std::size_t i = 0; i < c.slots; ++i) {
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks.part(i) + head) % 16, 0u) << c.limit << " " << i;
                std::memset(blocks.part(i), static_cast<int>(i + 1), head + c.bytes);
            }
            for (std::size_t i = 0; i < c.slots; ++i)
                for (std::uint64_t b = 0; b < head + c.bytes; ++b) ASSERT_EQ(blocks.part(i)[b], i + 1) << c.limit;
            HeapBlock source = HeapBlock::allocate(head + c.bytes, "test");
            std::memset(source.data(), 0x5A, source.size());
            EXPECT_EQ(std::memcmp(blocks.fill(c.slots - 1, source), source.data(), source.size()), 0);
        }
    }
    // A part larger than a block can be is refused with the caller's text.
    try {
        SlotBlocks tooLarge(2, kHeapBlockLimit, "Bad pvd2Data memory Allocation", SlotLayout::Array, 1000);
        FAIL() << "a part past the block limit was allocated";
    } catch (const Failure& failure) {
        EXPECT_STREQ(failure.what(), "Bad pvd2Data memory Allocation");
    }
}

}  // namespace
