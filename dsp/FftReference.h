#pragma once
// The straightforward form of the transforms: the butterflies one after another in
// the textbook order, each twiddle factor advanced by its recurrence just before it is
// used. The fast transforms (Fft.h) must give the same doubles; tests and the
// benchmarks hold the two side by side.
#include <cstdint>
#include <vector>

namespace varnel {

// Same contracts as ComplexFFT, RealFFT and LogSpectrum (without their failure texts).
void ComplexFFTReference(double* data, std::uint32_t N, int sign);
void RealFFTReference(double* data, std::uint32_t n, int sign);
void LogSpectrumReference(std::vector<double>& data);

}  // namespace varnel
