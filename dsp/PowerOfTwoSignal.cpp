// The signal as doubles, resampled to the next power of two.
#include "dsp/PowerOfTwoSignal.h"

#include <cstring>

#include "core/Varnel.h"
#include "dsp/DoubleArray.h"
#include "dsp/PowerOfTwo.h"
#include "platform/Failure.h"

namespace varnel {

PowerOfTwoSignal SignalAtPowerOfTwo(CVarnel& record) {
    const WaveHeader& source = record.wavHeader;
    const std::uint32_t n = SamplesPerChannel(source);
    const std::uint64_t channels = source.channels;
    // The result is as long as the next power of two: refused before anything is
    // allocated when its samples could not be stored.
    if (channels * (source.bitsPerSample / 8u) * NextPowerOfTwo(n) > kLargestPcmPayload) throw Failure(kResultTooLarge);
    HeapBlock result =
        HeapBlock::allocate(kHeaderSize + channels * n * sizeof(double), "Bad pdData memory Allocation");
    record.DoubleFromPcm(result.data(), record.pBuffer.data(), 0, source.dataSize, 1, source.bitsPerSample,
                         source.channels, 0);

    const std::uint64_t N = NextPowerOfTwo(n);
    DoubleArray memory2n(channels * N, "Bad Memory2n Allocation");
    record.Resample(result.data(), memory2n.data(), n, static_cast<std::uint32_t>(N));

    result.resize(kHeaderSize + channels * N * sizeof(double), "Bad pvdData memory ReAllocation");
    WaveHeader* header = HeaderOf(result.data());
    header->dataSize = static_cast<std::uint32_t>(channels * source.bitsPerSample / 8 * N);
    header->riffSize = header->dataSize + 36;
    std::memcpy(result.data() + kHeaderSize, memory2n.data(), channels * N * sizeof(double));
    return {std::move(result), static_cast<std::uint32_t>(N)};
}

}  // namespace varnel
