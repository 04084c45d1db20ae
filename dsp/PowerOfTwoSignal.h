#pragma once
// The record's signal as doubles stretched to the next power of two: where Resample2n
// ends and Smooth FFT starts.
#include <cstdint>

#include "platform/HeapBlock.h"

class CVarnel;

namespace varnel {

struct PowerOfTwoSignal {
    HeapBlock block;      // header image, then channels x length doubles, channel-major
    std::uint32_t length; // samples per channel: the smallest power of two not below n
};

// Converts the record's n samples per channel to doubles (full scale 2^31) and
// resamples each channel to the next power of two as Resample does, one channel after
// the other. The header's data size describes that many PCM samples; the block holds
// `spare` doubles more after them, undefined. The record must hold samples
// (RequireSamples). Throws the failure text of the step whose allocation fails.
PowerOfTwoSignal SignalAtPowerOfTwo(CVarnel& record, std::uint64_t spare = 0);

// Makes `signal` the signal that Resample2n's result becomes when it is adopted, byte
// for byte, holding besides it one channel's converted samples and a small piece of
// values (the result holds eight bytes for every sample). False, after the refusal is
// shown, when Resample2n would refuse or its result would not be adopted.
bool Resample2nSignal(CVarnel& record, CVarnel& signal);

// Resample's values j = first ... first + count - 1 of one channel x of a samples
// stretched to m samples, into y[0 ... count - 1].
void ResampleChannel(const double* x, std::uint32_t a, std::uint32_t m, std::uint32_t first, std::uint32_t count,
                     double* y);

}  // namespace varnel
