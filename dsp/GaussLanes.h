#pragma once
// The Gaussian convolution of GaussConvolution.h for AVX-512, on an interleaved copy of
// one channel: its padded length is cut into 8 lanes of S = padded / 8 samples, and row
// j of the copy holds sample l S + j of every lane l (taken modulo n, for j from -reach
// to S + reach - 1). The neighbour of eight outputs l S + j at offset k is then one
// aligned row, j + k or j - k, so the vector loop needs neither unaligned loads nor
// shuffles. Each output still adds the same terms in the same order, none fused, so
// the doubles are those of the straightforward loop.
#include <cstddef>

#include "platform/TypedArray.h"

namespace varnel::gauss {

inline constexpr std::size_t kLanes = 8;
inline constexpr std::size_t kLaneRows = 32;  // rows of one block: 256 outputs
inline constexpr std::size_t kLaneBlock = kLanes * kLaneRows;

// Whether this processor runs the lane loop.
bool LanesRun();

// Whether the lane copy is worth its memory: it holds 14 reach doubles more than the
// plain extended copy, allowed up to a sixteenth of the channel or 8 MB.
bool LanesFit(std::size_t padded, std::size_t reach);

class LaneCopy {
public:
    // Room for a channel of padded samples (a multiple of kLaneBlock) and the given
    // reach. Throws Failure(failText).
    LaneCopy(std::size_t padded, std::size_t reach, const char* failText);

    // Fills the rows from x[0] ... x[length - 1].
    void fill(const double* x, std::size_t length);

    // x[i] for i < length, from the copy.
    double at(std::size_t i) const { return rows_[(reach_ + i % stride_) * kLanes + i / stride_]; }

    std::size_t stride() const { return stride_; }  // S

    // The outputs of block q, rows kLaneRows q ... + kLaneRows - 1: out[r * kLanes + l]
    // is the sum of output l S + kLaneRows q + r (g[k - 1] the weight of offset k).
    void block(const double* g, std::size_t q, double* out) const;

private:
    TypedArray<double> storage_;
    double* rows_;  // 64-byte aligned; row j starts at rows_ + (reach + j) * kLanes
    std::size_t stride_;
    std::size_t reach_;
};

}  // namespace varnel::gauss
