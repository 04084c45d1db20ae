#pragma once
// The discrete Fourier transform over the prime field of PrimeField.h, for exact
// convolutions of integers: X_k = sum_j x_j g^(jk) with g a root of unity of order N
// (a power of two). Every operation is exact, so any order of work, any thread count
// and either set of kernels give the same residues.
//
// Up to 2^12 values the transform is one in-place pass. Beyond, it runs in four steps
// on N = R x C (x_j at j = C j1 + j2): transforms of length R down the columns, a
// multiplication by g^(j2 k1), transforms of length C along the rows. Eight columns
// (eight rows) at a time are copied into a contiguous piece of memory, one element of
// eight residues per column (row), where the kernels of NumberTheoreticKernels.h
// transform all eight with the same butterflies; so the array is read and written
// twice, not once per stage, and the long strides cause no cache conflicts. The
// forward transform leaves its values in a fixed permuted order (no bit-reversal
// pass): a product taken value by value needs no order, and the inverse transform
// reads that order and gives back the natural one.
#include <cstdint>
#include <optional>

#include "dsp/NumberTheoreticKernels.h"
#include "platform/TypedArray.h"

namespace varnel {

class NumberTheoreticTransform {
public:
    // N a power of two, at most 2^32. Throws Failure(failText) when the tables or the
    // working memory cannot be had; the transforms then throw nothing. `kernels`
    // defaults to the widest ones the processor runs.
    NumberTheoreticTransform(std::uint64_t N, const char* failText, const ntt::Kernels* kernels = nullptr);

    // In place on N residues in [0, p). forward: X_k in the permuted order; inverse:
    // from that order to N x_j in natural order (no division by N). Pieces of the work
    // go to the calling thread's convolution helpers, if any.
    void forward(std::uint64_t* x);
    void inverse(std::uint64_t* x);

private:
    void columns(std::uint64_t* x, bool inverse);
    void rows(std::uint64_t* x, bool inverse);

    unsigned rowBits_;     // C = 2^rowBits values per row
    unsigned columnBits_;  // R = 2^columnBits rows
    const ntt::Kernels* kernels_;
    std::uint64_t root_[2];  // g and 1/g
    std::size_t pieces_ = 0;
    // The stage roots of the row and column transforms, both directions: entry h + j
    // holds w^j for the stage of half h, w of order 2h.
    TypedArray<std::uint64_t> tables_;
    std::optional<TypedArray<std::uint64_t>> scratch_;  // eight columns or rows per piece
    const std::uint64_t* rowRoots_[2];
    const std::uint64_t* columnRoots_[2];
};

}  // namespace varnel
