#pragma once
// What the tree histogram and the full histogram keep of their numbers before
// scaling, when a sink is set (core/ResultNumbers.h).
#include <cstdint>

#include "core/ResultNumbers.h"

namespace varnel {

// Tree histogram: the extremum counts of C channels at L levels (channel-major) of a
// stretch of `length` samples taken every `interval` source samples.
void KeepTreeHistogram(ResultNumbers& keep, const double* counts, std::uint16_t C, std::uint32_t L,
                       std::uint32_t length, std::uint32_t interval, std::uint32_t sampleRate);
// The power-law fit of channel c (0-based): its exponent and the correlation shown.
void KeepPowerLaw(ResultNumbers& keep, std::uint16_t c, double deg, double korr);

// Full histogram: the brackets of one channel (1-based), appended after those of the
// channels before it.
void KeepFullHistogramChannel(ResultNumbers& keep, std::uint16_t channel, const double* mas1, const double* mas2,
                              std::uint32_t half, std::uint32_t length, std::uint32_t interval,
                              std::uint32_t sampleRate);

}  // namespace varnel
