#pragma once
// Exact circular cross-correlation of two integer sequences in O(n log n), by a
// transform over the prime field of PrimeField.h: every step is exact, and the
// correlation values are small enough to be read back from their residues.
#include <cstdint>

namespace varnel {

// out[i] = sum over j < n of a[j] * b[(j + i) mod n], for i = 0 ... n - 1, exactly,
// the same integers on any thread count. Throws Failure("Bad correlation memory
// Allocation") when the work arrays cannot be had.
void ExactCircularCorrelation(const std::int16_t* a, const std::int16_t* b, std::uint32_t n, std::int64_t* out);

// The size of the transform used for n values: n itself when it is a power of two
// (the cyclic correlation is then the transform's own), else the power of two >= 2n
// that holds a zero-padded against b repeated twice, or half that size where it holds
// a against the window of b for half of the lags.
std::uint64_t CorrelationTransformSize(std::uint32_t n);

}  // namespace varnel
