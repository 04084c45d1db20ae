#pragma once
// The filtered smoothing's first step (GaussFiltered.h): the unnormalised circular
// convolution temp of every channel computed by FFT, with a bound E per channel such
// that |temp_fft[i] - temp_direct[i]| <= E for every i, temp_direct being the double
// the direct loop (GaussConvolution.h) computes. E adds the transform's rounding and
// the direct sum's own, both evaluated from the actual norms of the signal, the
// kernel and the spectra; the derivation is docs/filtered-smoothing.md.
#include <cstddef>
#include <cstdint>

#include "dsp/GaussKernel.h"

namespace varnel {

class ConvolutionHelpers;

// The transform length for a channel of n samples and this reach: n itself when it is a
// power of two (the circular convolution directly), else the power of two >= n + 2 reach
// (a linear convolution folded back onto n); 0 when no transform applies (a reach beyond
// n / 2, or a length past 2^31).
std::size_t FilteredTransformLength(std::size_t n, std::size_t reach);

// temp[c n + i] (c < channels) and bound[c]. x (channels x n, channel-major) must be
// finite. Channels go through the transform two at a time (as the real and imaginary
// parts of one complex signal), spread over `helpers` when given. Throws
// Failure("Bad pdTemp memory Allocation").
void FftTemps(const double* x, std::uint32_t channels, std::size_t n, const GaussKernel& kernel, double* temp,
              double* bound, ConvolutionHelpers* helpers = nullptr);

// The direct loop's share of bound[c]: a bound on |temp_direct[i] - temp_exact[i]| over
// all i of the channel x (n values), temp_exact the sum in real arithmetic.
double DirectSumBound(const double* x, std::size_t n, const GaussKernel& kernel);

}  // namespace varnel
