#pragma once
// What the histogram, the spectrum and the channel correlation keep of their numbers
// before scaling, when a sink is set (core/ResultNumbers.h).
#include <cstdint>

#include "core/ResultNumbers.h"

namespace varnel {

// Histogram: `bins` are the channel-major counts, 2048 per channel, each class 8 bins
// wide, before any log scale. One row per channel and class: its value range and its
// count (and log2 count when logScale).
void KeepHistogram(ResultNumbers& keep, const double* bins, std::uint32_t channels, std::uint16_t bits,
                   bool signal, bool logScale);

// Spectrum: `shown` bins of an N-point transform per channel; KeepSpectrumChannel
// fills channel c from its log10 magnitudes.
void StartSpectrum(ResultNumbers& keep, std::uint32_t channels, std::uint32_t shown, std::uint64_t N,
                   std::uint32_t sampleRate);
void KeepSpectrumChannel(ResultNumbers& keep, std::uint32_t c, const double* log10Magnitude,
                         std::uint32_t shown);

// Channel correlation: the n sums, one per lag, before normalisation.
void KeepCorrelation(ResultNumbers& keep, const double* sums, std::uint32_t n, std::uint32_t sampleRate);

}  // namespace varnel
