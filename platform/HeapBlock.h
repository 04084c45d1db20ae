#pragma once
// An owning heap block with malloc/realloc/free semantics. Its content survives a
// resize up to the smaller of the two sizes. A block is released by its destructor on
// every path, including a Failure that travels through its owner.
//
// A block for a buffer with a header image (allocate) has its byte 44 16-byte aligned:
// a double buffer keeps its doubles right after the 44-byte header image, and the
// arithmetic on them must not see misaligned doubles. A block for a plain array
// (allocateArray) is 16-byte aligned from byte 0. Other layouts (tree payloads) are
// read through memcpy-based accessors.
#include <cstddef>
#include <cstdint>

namespace varnel {

// The most bytes one block holds (a document's sizes are 32-bit).
inline constexpr std::uint64_t kHeapBlockLimit = 0xFFFFFFFFull;

class HeapBlock {
public:
    HeapBlock() = default;
    ~HeapBlock();
    HeapBlock(const HeapBlock&) = delete;
    HeapBlock& operator=(const HeapBlock&) = delete;
    HeapBlock(HeapBlock&& other) noexcept;
    HeapBlock& operator=(HeapBlock&& other) noexcept;

    // Allocates a new block of n bytes (content indeterminate), replacing the current
    // one. Throws Failure(failText) when the memory cannot be had or n exceeds kHeapBlockLimit.
    static HeapBlock allocate(std::uint64_t n, const char* failText);
    // The same for a block whose byte 0 is 16-byte aligned.
    static HeapBlock allocateArray(std::uint64_t n, const char* failText);

    // Resizes to n bytes; on failure throws Failure(failText) and keeps the old block.
    void resize(std::uint64_t n, const char* failText);

    void release();  // frees the block; size becomes 0

    std::uint8_t* data() { return data_; }
    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return data_ == nullptr; }
    explicit operator bool() const { return data_ != nullptr; }
    // The byte that is 16-byte aligned: 44 or 0.
    std::size_t alignedByte() const { return alignedByte_; }

    // Test hook: the next `count` allocations or resizes succeed, the one after fails.
    // A negative count (the default) never fails.
    static void failAfter(long count);
    // Test hook: the bytes all blocks hold now, and the most they held at once since
    // the last resetPeakHeld (which starts it again from the bytes held now).
    static std::uint64_t bytesHeld();
    static std::uint64_t peakHeld();
    static void resetPeakHeld();

private:
    bool reserve(std::uint64_t n);
    void poisonSlack();

    std::uint8_t* raw_ = nullptr;   // what malloc returned
    std::uint8_t* data_ = nullptr;  // raw_ shifted so that data_ + alignedByte_ is 16-aligned
    std::size_t size_ = 0;
    std::size_t alignedByte_ = 44;  // kept through resizes and moves
};

}  // namespace varnel
