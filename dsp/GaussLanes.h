#pragma once
// The Gaussian convolution of GaussConvolution.h for AVX-512, on an interleaved copy of
// one channel: its padded length is cut into 8 lanes of S = padded / 8 samples, and row
// j of the copy holds sample l S + j of every lane l (taken modulo n, for j from -reach
// to S + reach - 1). The neighbour of eight outputs l S + j at offset k is then one
// aligned row, j + k or j - k, so the vector loop needs neither unaligned loads nor
// shuffles. Each output still adds the same terms in the same order, none fused, so
// the doubles are those of the straightforward loop.
//
// On a long channel the copy need not hold every row: the outputs of rows [w0, w1) (all
// lanes) read only rows [w0 - reach, w1 + reach), so a window of those rows slides over
// the channel as the outputs are written back into it, round after round. The rows a
// window takes over from the previous one are those already overwritten in the
// channel; the rows past S (and lane 7's wrap to the start) are the first rows of the
// lanes, overwritten early, so a copy of those is kept from the start.
#include <cstddef>
#include <optional>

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
    // reach: for all its rows, or with `window` < S for a window of that many output
    // rows (a multiple of kLaneRows) and the head. Throws Failure(failText).
    LaneCopy(std::size_t padded, std::size_t reach, std::size_t window, const char* failText);

    // Whether a window of `window` output rows may slide over a channel of padded
    // samples with the given reach (one block at least and fewer rows than S, and the
    // head's rows inside lane 0).
    static bool Slides(std::size_t padded, std::size_t reach, std::size_t window);

    // Fills the rows of the whole channel from x[0] ... x[length - 1] (window S).
    void fill(const double* x, std::size_t length);

    // Keeps the first rows of every lane, before any output is written into x.
    void keepHead(const double* x, std::size_t length);

    // Moves the window to the output rows [from, to), at most `window` of them: from 0
    // (after keepHead) or from the end of the previous window on, once the outputs of
    // that one are written into x.
    void slide(const double* x, std::size_t length, std::size_t from, std::size_t to);

    // x[i] for i < length, from the copy of the whole channel.
    double at(std::size_t i) const { return rows_[(reach_ + i % stride_) * kLanes + i / stride_]; }

    std::size_t stride() const { return stride_; }  // S

    // The outputs of block q, rows kLaneRows q ... + kLaneRows - 1 (inside the window):
    // out[r * kLanes + l] is the sum of output l S + kLaneRows q + r (g[k - 1] the
    // weight of offset k).
    void block(const double* g, std::size_t q, double* out) const;

private:
    // Rows from ... from + count - 1 (from >= -reach, past the rows the window takes
    // over) from x, or from the head for the lanes' first rows.
    void load(const double* x, std::size_t length, std::ptrdiff_t from, std::size_t count);

    TypedArray<double> storage_;
    double* rows_;  // 64-byte aligned; row j starts at rows_ + (reach + j - first) * kLanes
    std::size_t stride_;
    std::size_t reach_;
    std::size_t first_ = 0;  // the window's first output row
    std::size_t headRows_ = 0;
    std::optional<TypedArray<double>> head_;  // row r, lane l at r * kLanes + l
};

}  // namespace varnel::gauss
