#pragma once
// The transform of the filtered smoothing (GaussFiltered.h): the radix-2 butterflies of
// ComplexFFT in the cache-friendly order of FftSchedule.h, with twiddles computed in
// extended precision and rounded once, so each is within kTwiddleError of the true
// root of unity (ComplexFFT's twiddles follow a recurrence, as the specified numerics
// require, and carry a larger error). The filtered path's error bound
// (docs/filtered-smoothing.md) rests on that figure; these values are never output.
#include <cstddef>

namespace varnel {

class ConvolutionHelpers;

// |computed twiddle - exact twiddle| <= kTwiddleError = 2^-52 for every twiddle.
inline constexpr double kTwiddleError = 2.220446049250313e-16;

// In place on N = 2^bits interleaved complex values (N <= 2^31): sign +1 computes
// X_j = sum_k x_k e^(+2 pi i jk/N), sign -1 the conjugate transform; neither divides
// by N. Throws Failure(failText) when the twiddle tables cannot be had. With helpers a
// long transform runs its blocks, then each of its last stages, in parts on them; the
// butterflies and their twiddles are the same, so are the doubles.
void AccurateComplexFFT(double* data, std::size_t N, int sign, const char* failText,
                        ConvolutionHelpers* helpers = nullptr);

}  // namespace varnel
