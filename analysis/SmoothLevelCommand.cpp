// SmoothLevel: the signal smoothed at a level by direct circular Gaussian convolution,
// at its own length, its blocks spread over the engine's threads.
#include "analysis/AnalysisResults.h"
#include "analysis/CommandHelpers.h"
#include "core/SignalCheck.h"
#include "core/Varnel.h"

using namespace varnel;

// The samples are converted to doubles in a new buffer, and the smoothing works on that buffer
// through `values`; the record's PCM bytes are only its source. A refused check returns an empty
// result before anything is allocated.
SmoothedSignal varnel::SmoothLevelResult(CVarnel& record, double level, bool derivative) {
    if (!RequireSamples(record)) return {};
    const std::uint32_t n = SamplesPerChannel(record.wavHeader);
    HeapBlock result = HeapBlock::allocate(DoubleBufferBytes(std::uint64_t{record.wavHeader.channels} * n),
                                           "Bad pvdData memory Allocation");
    const WaveHeader& source = record.wavHeader;
    record.DoubleFromPcm(result.data(), record.pBuffer.data(), 0, source.dataSize, 1, source.bitsPerSample,
                         source.channels, 0);
    double* values = DoublesOf(result.data());
    // Lives until the function returns, so it spans the SmoothGauss call below.
    const ScopedCommandHelpers helpers(record.settings);
    SmoothedSignal smoothed;
    record.SmoothGauss(values, HeaderOf(result.data()), level, n, &smoothed.count1, &smoothed.count2, nullptr,
                       nullptr, static_cast<std::int16_t>(derivative), 1, 1);
    // Moved only now, because `values` and the header pointer given to SmoothGauss point into this
    // buffer.
    smoothed.values = std::move(result);
    return smoothed;
}

// The previous result is released before the new one is computed, so the two never take memory
// together; after a refusal or a failure the old values are gone. Any nonzero `derivative` counts
// as true.
void CVarnel::SmoothLevel(double level, std::uint32_t* count1, std::uint32_t* count2, int derivative) {
    pvdData.release();
    SmoothedSignal smoothed = SmoothLevelResult(*this, level, derivative != 0);
    KeepSmoothed(*this, smoothed, count1, count2);
}
