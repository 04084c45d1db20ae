// Spectrum: each channel replaced by its log-magnitude spectrum, bins 0 ... n/2 - 1 of
// the zero-padded power-of-two transform, each bin two samples wide; centred on the
// mean and brought to full scale.
#include <new>
#include <vector>

#include "core/SignalCheck.h"
#include "core/Varnel.h"
#include "dsp/Fft.h"
#include "dsp/SignalNumbers.h"
#include "platform/Failure.h"

using namespace varnel;

void CVarnel::Spectrum(double /*level*/, std::uint32_t* /*count1*/, std::uint32_t* /*count2*/) {
    constexpr const char* kAllocationFailed = "Bad pdData memory Allocation";
    pvdData.release();
    if (!RequireSamples(*this)) return;
    const std::uint32_t n = SamplesPerChannel(wavHeader);
    const std::uint32_t channels = wavHeader.channels;
    HeapBlock result =
        HeapBlock::allocate(DoubleBufferBytes(std::uint64_t{channels} * n), kAllocationFailed);
    DoubleFromPcm(result.data(), pBuffer.data(), 0, wavHeader.dataSize, 1, wavHeader.bitsPerSample,
                  wavHeader.channels, 0);
    double* values = DoublesOf(result.data());

    std::vector<double> working;
    try {
        working.reserve(n);
    } catch (const std::bad_alloc&) {
        throw Failure(kAllocationFailed);
    }
    // Bins 0 ... (n - 1) / 2 of the transform are shown.
    const std::uint32_t shown = n / 2 + n % 2;
    ResultNumbers* keep = ResultNumbersSink();
    if (keep) {
        std::uint64_t N = 1;
        while (N < n) N *= 2;
        StartSpectrum(*keep, channels, shown, N, wavHeader.sampleRate);
    }
    for (std::uint32_t c = 0; c < channels; ++c) {
        double* channel = values + std::uint64_t{c} * n;
        working.assign(channel, channel + n);
        LogSpectrum(working);
        if (keep) KeepSpectrumChannel(*keep, c, working.data(), shown);
        for (std::uint32_t i = 0; i < n; ++i) channel[i] = working[i / 2];
    }
    const WaveHeader* header = HeaderOf(result.data());
    RemoveMean(values, header);
    NormalizeDoubles(values, header);

    pvdData = std::move(result);
    pValues = DoublesOf(pvdData.data());
}
