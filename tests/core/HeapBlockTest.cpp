/*
 * Runs HeapBlock through allocation in both alignments, resizes, moves, refused resizes and the
 * count of bytes held. Forced failures come from failAfter, armed just before the resize it is
 * meant to hit. The byte counters are static and outlast a single block, so the last test measures
 * against a starting value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/Failure.h"
#include "platform/HeapBlock.h"

using varnel::Failure;
using varnel::HeapBlock;

// A block for a header image keeps byte 44 aligned, a block for an array byte 0,
// through every resize and move, and the content up to the smaller size survives.
TEST(HeapBlock, ItsAlignedByteStaysAlignedAndContentSurvivesResizes) {
    struct Case {
        const char* name;
        HeapBlock (*allocate)(std::uint64_t, const char*);
        std::size_t alignedByte;
    };
    for (const Case& c : {Case{"header image", &HeapBlock::allocate, 44}, Case{"array", &HeapBlock::allocateArray, 0}}) {
        HeapBlock block = c.allocate(100, "Bad Memory Allocation");
        EXPECT_EQ(block.alignedByte(), c.alignedByte) << c.name;
        for (int i = 0; i < 100; ++i) block.data()[i] = static_cast<std::uint8_t>(i);
        // Shrinks and grows in turn. After the step to 3 bytes only bytes 0 to 2 are sure to
        // survive, so the check below reads just those.
        for (std::uint64_t size : {7u, 1000u, 3u, 1u << 20}) {
            block.resize(size, "Bad Memory Reallocation");
            // Moving out and back runs the move constructor and then the move assignment into a
            // block that was moved from.
            HeapBlock moved = std::move(block);
            block = std::move(moved);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.data() + c.alignedByte) % 16, 0u) << c.name << " " << size;
            for (std::uint64_t i = 0; i < 3; ++i) EXPECT_EQ(block.data()[i], i) << c.name;
        }
    }
}

TEST(HeapBlock, FailedResizeThrowsItsTextAndKeepsTheBlock) {
    HeapBlock block = HeapBlock::allocate(8, "Bad Memory Allocation");
    std::memset(block.data(), 0xAB, 8);
    try {
        // This is 2^32, one more than 32 bits can hold; cut to 32 bits it would turn into 0.
        block.resize(0x100000000ull, "Bad Memory Reallocation");
        FAIL() << "a size beyond 32 bits must fail";
    } catch (const Failure& failure) {
        EXPECT_STREQ(failure.what(), "Bad Memory Reallocation");
    }
    ASSERT_EQ(block.size(), 8u);
    EXPECT_EQ(block.data()[7], 0xAB);

    HeapBlock::failAfter(0);
    EXPECT_THROW(block.resize(16, "Bad Memory Reallocation"), Failure);
    EXPECT_EQ(block.size(), 8u);
    block.resize(16, "Bad Memory Reallocation");  // the hook fails only once
    EXPECT_EQ(block.size(), 16u);
}

// The test hook that tells how much memory an operation held at its peak: growth,
// shrinking, moves, failures and releases each counted once.
TEST(HeapBlock, CountsTheBytesHeldAndTheirPeak) {
    const std::uint64_t base = HeapBlock::bytesHeld();
    HeapBlock::resetPeakHeld();
    {
        HeapBlock block = HeapBlock::allocate(1000, "Bad Memory Allocation");
        EXPECT_EQ(HeapBlock::bytesHeld(), base + 1000);
        // The expected peak is 3000 and not 1000 + 3000 = 4000: a resize counts the new size in
        // place of the old one.
        block.resize(3000, "Bad Memory Reallocation");
        block.resize(10, "Bad Memory Reallocation");
        EXPECT_EQ(HeapBlock::bytesHeld(), base + 10);
        HeapBlock moved = std::move(block);
        EXPECT_EQ(HeapBlock::bytesHeld(), base + 10);
        EXPECT_THROW(moved.resize(0x100000000ull, "Bad Memory Reallocation"), Failure);
        HeapBlock::failAfter(0);
        EXPECT_THROW(moved.resize(5000, "Bad Memory Reallocation"), Failure);
        EXPECT_EQ(HeapBlock::bytesHeld(), base + 10);
        EXPECT_EQ(HeapBlock::peakHeld(), base + 3000);
    }
    EXPECT_EQ(HeapBlock::bytesHeld(), base);
    EXPECT_EQ(HeapBlock::peakHeld(), base + 3000);
    // A reset brings the peak down to what is held now, not to zero.
    HeapBlock::resetPeakHeld();
    EXPECT_EQ(HeapBlock::peakHeld(), base);
}
