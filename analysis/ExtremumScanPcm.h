#pragma once
// The extremum counts of interleaved PCM channels (CountMaxPcm) with vector
// instructions: the same counts as ScanCyclic (ExtremumScan.h) channel by channel.
//
// The count of a cyclic channel splits into strict extrema, decided by a sample and
// its two neighbours alone, and flat extrema: a run of equal samples is one when the
// step into it and the step out of it have opposite signs. Runs are found by their
// entries (x[i-1] != x[i] == x[i+1]) and exits (x[i-1] == x[i] != x[i+1]), which
// alternate along a channel; an exit met before any entry closes the run that wraps
// around the end and is paired with the last entry.
#include <cstdint>

namespace varnel {

// Adds channel 0's count to *count1 and the other channels' counts to *count2, for n
// frames of `channels` interleaved samples: 8-bit unsigned (bytes) or 16-bit signed
// words. Returns false, adding nothing, when this machine or layout has no vector
// form, or the kernel cap (platform/KernelCap.h) is below AVX2 (the caller then scans
// channel by channel).
bool CountExtremaPcm(const void* samples, bool bytes, std::uint16_t channels, std::uint32_t n,
                     std::uint32_t* count1, std::uint32_t* count2);

}  // namespace varnel
