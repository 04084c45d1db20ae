#pragma once
// The discrete Fourier transform over the prime field of PrimeField.h, for exact
// convolutions of integers: X_k = sum_j x_j g^(jk) with g a root of unity of order N
// (a power of two). Every operation is exact, so any order of work and any thread
// count give the same residues.
//
// The transform runs in four steps on N = R x C (x_j at j = C j1 + j2): transforms of
// length R down the columns, a multiplication by g^(j2 k1), transforms of length C
// along the rows. Columns are copied eight at a time into a contiguous piece of memory,
// so the long strides cause no cache conflicts, and each row is transformed in place;
// so the array is read and written twice, not once per stage. The forward transform
// leaves its values in a fixed permuted order (no bit-reversal pass): a product taken
// value by value needs no order, and the inverse transform reads that order and gives
// back the natural one.
#include <cstdint>
#include <optional>

#include "platform/TypedArray.h"

namespace varnel {

class NumberTheoreticTransform {
public:
    // N a power of two, at most 2^32. Throws Failure(failText) when the tables or the
    // working memory cannot be had; the transforms then throw nothing.
    NumberTheoreticTransform(std::uint64_t N, const char* failText);

    // In place on N residues in [0, p). forward: X_k in the permuted order; inverse:
    // from that order to N x_j in natural order (no division by N). Pieces of the work
    // go to the calling thread's convolution helpers, if any.
    void forward(std::uint64_t* x);
    void inverse(std::uint64_t* x);

private:
    void columns(std::uint64_t* x, bool inverse);
    void rows(std::uint64_t* x, bool inverse);

    std::uint64_t n_;
    unsigned rowBits_;     // C = 2^rowBits values per row
    unsigned columnBits_;  // R = 2^columnBits rows
    unsigned lowBits_;     // g^e = high[e >> lowBits] x low[e mod 2^lowBits]
    std::size_t columnPieces_ = 0;
    // The stage roots of the row and column transforms, both directions (entry h + j
    // holds w^j for the stage of half h, w of order 2h), then the two halves of g^e.
    TypedArray<std::uint64_t> tables_;
    std::optional<TypedArray<std::uint64_t>> scratch_;  // eight columns per piece of the column step
    const std::uint64_t* rowRoots_[2];
    const std::uint64_t* columnRoots_[2];
    const std::uint64_t* low_;
    const std::uint64_t* high_;
};

}  // namespace varnel
