#pragma once
// The length a signal of n samples per channel is stretched to by Resample2n and
// Smooth FFT: the smallest power of two not below n (1 for n = 1).
#include <bit>
#include <cstdint>

namespace varnel {

inline std::uint64_t NextPowerOfTwo(std::uint32_t n) {
    return n <= 1 ? 1 : std::uint64_t{1} << std::bit_width(n - 1u);
}

}  // namespace varnel
