// SmoothLevel: the signal smoothed at a level by direct circular Gaussian convolution,
// at its own length, its blocks spread over the engine's threads.
#include "analysis/CommandHelpers.h"
#include "core/SignalCheck.h"
#include "core/Varnel.h"

using namespace varnel;

void CVarnel::SmoothLevel(double level, std::uint32_t* count1, std::uint32_t* count2, int derivative) {
    pvdData.release();
    if (!RequireSamples(*this)) return;
    const std::uint32_t n = SamplesPerChannel(wavHeader);
    HeapBlock result = HeapBlock::allocate(DoubleBufferBytes(std::uint64_t{wavHeader.channels} * n),
                                           "Bad pvdData memory Allocation");
    DoubleFromPcm(result.data(), pBuffer.data(), 0, wavHeader.dataSize, 1, wavHeader.bitsPerSample,
                  wavHeader.channels, 0);
    double* values = DoublesOf(result.data());
    const ScopedCommandHelpers helpers(settings);
    SmoothGauss(values, HeaderOf(result.data()), level, n, count1, count2, nullptr, nullptr,
                static_cast<std::int16_t>(derivative != 0), 1, 1);
    pvdData = std::move(result);
    pValues = DoublesOf(pvdData.data());
}
