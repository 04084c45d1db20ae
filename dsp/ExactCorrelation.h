#pragma once
// Exact circular cross-correlation of two integer sequences in O(n log n).
//
// The samples are integers, so each correlation value is an integer. Every sample is
// split into a few balanced digits; the correlation of each pair of digit sequences is
// computed with a double-precision FFT whose rounding error is bounded analytically
// below 0.25, rounded to its exact integer, and the partial results are combined in
// 64-bit integers.
#include <cstdint>

namespace varnel {

// out[i] = sum over j < n of a[j] * b[(j + i) mod n], for i = 0 ... n - 1, exactly.
// Every |a[j]| and |b[j]| is at most 2^(bits - 1), bits <= 16. digits = 0 picks the
// fewest digits per sample whose error bound stays below 0.25; 1 ... 4 forces a count
// (the bound is then the caller's business). Throws Failure("Bad correlation memory
// Allocation") when the work arrays cannot be had.
void ExactCircularCorrelation(const std::int32_t* a, const std::int32_t* b, std::uint32_t n, int bits,
                              std::int64_t* out, int digits = 0);

// The size of the transform used for n values: n itself when it is a power of two
// (the cyclic correlation is then the FFT's own), else the power of two >= 2n that
// holds a zero-padded against b repeated twice.
std::uint64_t CorrelationTransformSize(std::uint32_t n);

// Bound on the rounding error of one partial correlation when samples of `bits` bits
// are split into `digits` digits and correlated with a transform of size N.
double CorrelationErrorBound(std::uint32_t n, std::uint64_t N, int bits, int digits);

// The digit count ExactCircularCorrelation picks for n samples of `bits` bits.
int CorrelationDigits(std::uint32_t n, int bits);

}  // namespace varnel
