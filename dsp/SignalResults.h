#pragma once
// The record's signal operations as functions: each reads the record's signal and
// returns its result buffer (the header image, then channel-major doubles, as
// CVarnel::AdoptResult takes it), empty after a refusal whose message has been shown.
// The record's members of the same names forward to them and keep the result in the
// record (pvdData).
#include <cstdint>

#include "platform/HeapBlock.h"

class CVarnel;

namespace varnel {

// A smoothed signal and the extremum count of each channel (the second 0 for mono).
struct SmoothedSignal {
    HeapBlock values;
    std::uint32_t count1 = 0, count2 = 0;
};

// How often each amplitude class occurs: of the samples (`signal`) or of the
// differences of successive ones; `logScale`: log2 counts.
HeapBlock HistogramResult(CVarnel& record, bool signal, bool logScale);
// The smoothing at `level` (0 ... 1) computed through the FFT, over the next power
// of two of samples; `derivative`: of the derivative.
SmoothedSignal SmoothFftResult(CVarnel& record, double level, bool derivative);
// The log-magnitude power spectrum.
HeapBlock SpectrumResult(CVarnel& record);
// Each channel resampled to the smallest power of two not below its length.
HeapBlock Resample2nResult(CVarnel& record);

// For the record's members that forward here: `result` becomes the record's result
// and, when there is one, the record's value view points at its doubles.
void KeepValues(CVarnel& record, HeapBlock result);
// The same for a smoothed signal, whose counts go to count1 and count2.
void KeepSmoothed(CVarnel& record, SmoothedSignal& smoothed, std::uint32_t* count1, std::uint32_t* count2);

}  // namespace varnel
