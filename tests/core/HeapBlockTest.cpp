#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/Failure.h"
#include "platform/HeapBlock.h"

using varnel::Failure;
using varnel::HeapBlock;

TEST(HeapBlock, ByteFortyFourIsAlignedAndContentSurvivesResizes) {
    HeapBlock block = HeapBlock::allocate(100, "Bad Memory Allocation");
    for (int i = 0; i < 100; ++i) block.data()[i] = static_cast<std::uint8_t>(i);
    for (std::uint64_t size : {7u, 1000u, 3u, 1u << 20}) {
        block.resize(size, "Bad Memory Reallocation");
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.data() + 44) % 16, 0u);
        for (std::uint64_t i = 0; i < 3; ++i) EXPECT_EQ(block.data()[i], i);
    }
}

TEST(HeapBlock, FailedResizeThrowsItsTextAndKeepsTheBlock) {
    HeapBlock block = HeapBlock::allocate(8, "Bad Memory Allocation");
    std::memset(block.data(), 0xAB, 8);
    try {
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
