#pragma once
// Exact circular cross-correlation of two integer sequences in O(n log n), by a
// transform over the prime field of PrimeField.h: every step is exact, and the
// correlation values are small enough to be read back from their residues.
#include <cstdint>

namespace varnel {

// How the correlation of n frames is cut: transforms of `size` residues; the samples of
// L in `inputPieces` consecutive pieces, the lags in `lagPieces`, each pair of pieces
// correlated in one transform (L's piece against the window of R that its lags meet).
struct CorrelationPlan {
    std::uint64_t size;
    std::uint32_t inputPieces;
    std::uint32_t lagPieces;
    bool operator==(const CorrelationPlan&) const = default;
};

// The plan for n frames with transforms of at most `sizeLimit` residues (a power of
// two). When n is a power of two within the limit: size n, one piece of each (the
// cyclic correlation is the transform's own). Otherwise all lags at once in the power
// of two >= 2n - 1, or the lags in two halves where that halves the size; and where
// that exceeds the limit, transforms of the limit's size with the pieces that need the
// fewest transforms (one forward transform per piece of L, a forward and an inverse one
// per pair of pieces).
CorrelationPlan PlanCorrelation(std::uint32_t n, std::uint64_t sizeLimit);

// The limit for n frames: the largest power of two within 7n/8, so that the two work
// arrays and the transform's scratch memory (2N + N/8 residues at most) stay within 16n
// bytes: four times a 16-bit stereo file, which with the file itself and the doubles of
// the result (twice its size) keeps the peak within seven times its size. But never
// below 2^25 residues (two arrays of 256 MiB), so that signals up to 22 million frames
// keep a single piece of L and its speed.
std::uint64_t CorrelationSizeLimit(std::uint32_t n);

// out[i] = sum over j < n of L_j R_((j + i) mod n), for i = 0 ... n - 1, exactly, with
// L_j and R_j the samples of frame j of a stereo payload of `bits`-bit samples
// (StereoSample's values: 8-bit ones as byte - 128), read straight from the payload,
// by PlanCorrelation(n, CorrelationSizeLimit(n)) or by the plan given. The same
// integers on any thread count and any plan. Throws Failure("Bad correlation memory
// Allocation") when the work arrays cannot be had.
void ExactChannelCorrelation(const std::uint8_t* payload, std::uint16_t bits, std::uint32_t n, std::int64_t* out);
void ExactChannelCorrelation(const std::uint8_t* payload, std::uint16_t bits, std::uint32_t n, std::int64_t* out,
                             const CorrelationPlan& plan);

}  // namespace varnel
