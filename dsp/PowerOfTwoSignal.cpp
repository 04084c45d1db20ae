// The signal as doubles, resampled to the next power of two.
#include "dsp/PowerOfTwoSignal.h"

#include <cstring>

#include "core/PcmHeader.h"
#include "core/Varnel.h"
#include "dsp/PowerOfTwo.h"
#include "platform/Failure.h"
#include "platform/TypedArray.h"

namespace varnel {

PowerOfTwoSignal SignalAtPowerOfTwo(CVarnel& record) {
    const WaveHeader& source = record.wavHeader;
    const std::uint32_t n = SamplesPerChannel(source);
    const std::uint64_t channels = source.channels;
    // The result is as long as the next power of two: refused before anything is
    // allocated when its samples could not be stored.
    if (channels * (source.bitsPerSample / 8u) * NextPowerOfTwo(n) > kLargestPcmPayload) throw Failure(kResultTooLarge);
    HeapBlock result = HeapBlock::allocate(DoubleBufferBytes(channels * n), "Bad pdData memory Allocation");
    record.DoubleFromPcm(result.data(), record.pBuffer.data(), 0, source.dataSize, 1, source.bitsPerSample,
                         source.channels, 0);

    const std::uint64_t N = NextPowerOfTwo(n);
    TypedArray<double> memory2n(channels * N, "Bad Memory2n Allocation");
    record.Resample(result.data(), memory2n.data(), n, static_cast<std::uint32_t>(N));

    result.resize(DoubleBufferBytes(channels * N), "Bad pvdData memory ReAllocation");
    SetPcmDataSize(*HeaderOf(result.data()), static_cast<std::uint32_t>(channels * source.bitsPerSample / 8 * N));
    std::memcpy(DoublesOf(result.data()), memory2n.data(), channels * N * sizeof(double));
    return {std::move(result), static_cast<std::uint32_t>(N)};
}

}  // namespace varnel
