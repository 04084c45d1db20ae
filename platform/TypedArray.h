#pragma once
// A working array of `count` elements of a plain type, owned by a HeapBlock so that a
// failed allocation throws the routine's own text (and the block's test hook reaches
// it). The elements start at the block's byte 0, which is 16-byte aligned.
#include <cstdint>
#include <type_traits>

#include "platform/HeapBlock.h"

namespace varnel {

template <typename T>
class TypedArray {
    static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= 16, "a plain type aligned within 16 bytes");

public:
    TypedArray(std::uint64_t count, const char* failText)
        : block_(HeapBlock::allocateArray(count * sizeof(T), failText)) {}

    // Resizes to `count` elements, keeping the first ones; on failure throws
    // Failure(failText) and keeps the array as it was.
    void resize(std::uint64_t count, const char* failText) { block_.resize(count * sizeof(T), failText); }

    T* data() { return reinterpret_cast<T*>(block_.data()); }
    const T* data() const { return reinterpret_cast<const T*>(block_.data()); }
    T& operator[](std::uint64_t i) { return data()[i]; }

private:
    HeapBlock block_;
};

}  // namespace varnel
