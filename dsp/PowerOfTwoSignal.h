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
// resamples each channel to the next power of two with the record's Resample. The
// header's data size describes that many PCM samples. The record must hold samples
// (RequireSamples). Throws the failure text of the step whose allocation fails.
PowerOfTwoSignal SignalAtPowerOfTwo(CVarnel& record);

}  // namespace varnel
