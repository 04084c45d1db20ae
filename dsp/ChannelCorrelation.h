#pragma once
// The sums behind ChannelCorrelation: for a stereo payload of n frames (interleaved,
// left first), r_i = sum over j of L_j R_((j + i) mod n), scaled by 2^-14 for 8-bit
// samples (taken as byte - 128) and by 2^-30 for 16-bit samples.
#include <cstdint>

namespace varnel {

class ProgressBar;

// Computed exactly in O(n log n). For n < 2^23 frames every partial sum of the
// direct loop below is an exact multiple of the scale, so both agree bit for bit; for
// longer signals this one keeps the exact value where the loop would round. The bar,
// if any, is stepped once per n div 120 lags (every lag when n < 120) as the values
// are stored.
void CorrelationSums(const std::uint8_t* payload, std::uint16_t bits, std::uint32_t n, double* out,
                     ProgressBar* bar = nullptr);

// The direct n^2 loop, accumulating in double in order of j: the reference for the
// tests and the benchmark.
void DirectCorrelationSums(const std::uint8_t* payload, std::uint16_t bits, std::uint32_t n, double* out);

// Sample s (interleaved index) of the payload as a signed integer.
inline std::int32_t StereoSample(const std::uint8_t* payload, std::uint16_t bits, std::uint64_t s) {
    if (bits == 8) return std::int32_t{payload[s]} - 128;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(payload[2 * s] | (payload[2 * s + 1] << 8)));
}

inline double CorrelationScale(std::uint16_t bits) { return bits == 8 ? 0x1p-14 : 0x1p-30; }

}  // namespace varnel
