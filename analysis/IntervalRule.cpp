#include "analysis/IntervalRule.h"

namespace varnel {

std::uint32_t FullLength(const WaveHeader& header) {
    if (header.channels == 0 || header.bitsPerSample == 0) return 0;
    std::uint32_t perChannel = header.dataSize / header.channels;
    return (perChannel / header.bitsPerSample) * 8u;
}

std::uint32_t DefaultInterval(std::uint32_t fullLength) {
    std::uint32_t interval = fullLength >> 12;
    return interval ? interval : 1u;
}

bool LastSampleInside(std::uint32_t first, std::uint32_t length, std::uint32_t interval,
                      std::uint32_t fullLength) {
    // With Length 0 the exact sum is first - interval, which may be negative.
    if (length == 0) return std::uint64_t{first} < std::uint64_t{fullLength} + interval;
    // (2^32 - 1)^2 + 2^32 - 1 < 2^64: the sum cannot overflow 64 bits.
    std::uint64_t last = std::uint64_t{first} + std::uint64_t{length - 1} * interval;
    return last < fullLength;
}

}  // namespace varnel
