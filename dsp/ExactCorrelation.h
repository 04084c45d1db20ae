#pragma once
// Exact circular cross-correlation of two integer sequences in O(n log n), by a
// transform over the prime field of PrimeField.h: every step is exact, and the
// correlation values are small enough to be read back from their residues.
#include <cstdint>

namespace varnel {

// out[i] = sum over j < n of L_j R_((j + i) mod n), for i = 0 ... n - 1, exactly, with
// L_j and R_j the samples of frame j of a stereo payload of `bits`-bit samples
// (StereoSample's values: 8-bit ones as byte - 128), read straight from the payload.
// The same integers on any thread count. Throws Failure("Bad correlation memory
// Allocation") when the work arrays cannot be had.
void ExactChannelCorrelation(const std::uint8_t* payload, std::uint16_t bits, std::uint32_t n, std::int64_t* out);

// The size of the transform used for n frames: n itself when it is a power of two
// (the cyclic correlation is then the transform's own), else the power of two >= 2n
// that holds L zero-padded against R repeated twice, or half that size where it holds
// L against the window of R for half of the lags.
std::uint64_t CorrelationTransformSize(std::uint32_t n);

}  // namespace varnel
