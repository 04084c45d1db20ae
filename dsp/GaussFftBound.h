#pragma once
// The filtered smoothing's first step (GaussFiltered.h): the unnormalised circular
// convolution temp of every channel computed by FFT, with a bound E per block of
// outputs such that |temp_fft[i] - temp_direct[i]| <= E for every i of the block,
// temp_direct being the double the direct loop (GaussConvolution.h) computes. E adds
// the transform's rounding, from the actual norms of the signal, the kernel and the
// spectra, and the direct sum's own, from the window sums of the signal around the
// block; the derivation is docs/filtered-smoothing.md.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dsp/GaussKernel.h"

namespace varnel {

class ConvolutionHelpers;

// The transform length for a channel of n samples and this reach: n itself when it is a
// power of two (the circular convolution directly), else the power of two >= n + 2 reach
// (a linear convolution folded back onto n); 0 when no transform applies (a reach beyond
// n / 2, or a length past 2^31).
std::size_t FilteredTransformLength(std::size_t n, std::size_t reach);

// The block extremes of a channel's prefix sums that the direct sums' bound reads
// (docs/filtered-smoothing.md, section 1a): Q(q) = x_(-span) + ... + x_(q-1), the
// channel extended circularly, for q = -span ... n + span; high[t] and low[t] the
// largest and smallest Q(q) over the q of q-blocks t and t + 1 (those with
// floor(q / block) + origin = t or t + 1). They serve every reach up to span: the
// direct sums' bound of a channel takes them from the thread's StretchMemo when it
// holds the channel's values (StretchMemo.h), else makes its own.
struct PrefixBlocks {
    std::size_t block = 1, span = 0, origin = 0;
    double largest = 0.0;    // max |x_i|
    double errQ = 0.0;       // bounds |computed Q(q) - Q(q)| for every q
    std::vector<double> high, low;
};

// The block extremes of x (n values) for this block (a power of two) and span (at most
// n / 2). Throws std::bad_alloc.
PrefixBlocks MakePrefixBlocks(const double* x, std::size_t n, std::size_t block, std::size_t span);

// The bounds of one call, block by block: |temp_fft[c n + i] - temp_direct[c n + i]| <=
// at(c, i).
struct TempBounds {
    std::size_t block = 1;   // outputs per block: 2^shift
    unsigned shift = 0;
    std::size_t blocks = 0;  // blocks per channel: ceil(n / block)
    std::vector<double> values;     // channels x blocks
    std::vector<double> transform;  // per channel: the transform's share of each block's value
    double at(std::size_t c, std::size_t i) const { return values[c * blocks + (i >> shift)]; }
};

// The outputs per block of the bound for a channel of n samples and this reach: the
// power of two B >= 1024 for which the (n / B) x (reach / B) pairs of output blocks and
// offset blocks the bound visits stay below 2^28.
std::size_t TempBoundBlock(std::size_t n, std::size_t reach);

// temp[c n + i] (c < channels) and their bounds. x (channels x n, channel-major) must
// be finite. Channels go through the transform two at a time (as the real and imaginary
// parts of one complex signal), spread over `helpers` when given, as is the bound.
// Throws Failure("Bad pdTemp memory Allocation").
void FftTemps(const double* x, std::uint32_t channels, std::size_t n, const GaussKernel& kernel, double* temp,
              TempBounds& bounds, ConvolutionHelpers* helpers = nullptr);

// Narrows the bounds of the given blocks (distinct, below bounds.blocks) of channel
// `channel`, x its n values, with the direct loop's partial sums at one output of each
// block (about as costly as recomputing that output): the bound then follows the actual
// partial sums rather than bounds of them. Spread over `helpers` when given. Throws
// Failure("Bad pdTemp memory Allocation").
void NarrowTempBounds(const double* x, std::size_t n, const GaussKernel& kernel, std::uint32_t channel,
                      const std::uint32_t* blocks, std::size_t count, TempBounds& bounds,
                      ConvolutionHelpers* helpers = nullptr);

// The direct loop's share of the bounds: out[b] (b < ceil(n / block)) bounds
// |temp_direct[i] - temp_exact[i]| over the outputs i of block b of the channel x (n
// values), temp_exact the sum in real arithmetic. block: TempBoundBlock(n, reach).
void DirectSumBounds(const double* x, std::size_t n, const GaussKernel& kernel, std::size_t block, double* out,
                     ConvolutionHelpers* helpers = nullptr);

}  // namespace varnel
