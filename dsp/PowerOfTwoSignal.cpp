// The signal as doubles, resampled to the next power of two, one channel after the
// other: besides the result only one channel's converted samples are held.
#include "dsp/PowerOfTwoSignal.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "core/PcmHeader.h"
#include "core/SignalCheck.h"
#include "core/Varnel.h"
#include "dsp/PcmChannels.h"
#include "dsp/PowerOfTwo.h"
#include "platform/Failure.h"
#include "platform/TypedArray.h"

namespace varnel {

namespace {

// The header of the resampled signal: the record's, describing N samples per channel.
// Refused before anything is allocated when those samples could not be stored.
WaveHeader ResampledHeader(const CVarnel& record, std::uint64_t N) {
    const WaveHeader& source = record.wavHeader;
    const std::uint64_t bytes = std::uint64_t{source.channels} * (source.bitsPerSample / 8u) * N;
    if (bytes > kLargestPcmPayload) throw Failure(kResultTooLarge);
    WaveHeader header;
    std::memcpy(&header, record.pBuffer.data(), kHeaderSize);
    SetPcmDataSize(header, static_cast<std::uint32_t>(bytes));
    return header;
}

// Frames of the resampled signal converted to PCM at once.
constexpr std::uint32_t kPiece = 1u << 14;

}  // namespace

PowerOfTwoSignal SignalAtPowerOfTwo(CVarnel& record, std::uint64_t spare) {
    const std::uint32_t n = SamplesPerChannel(record.wavHeader);
    const std::uint64_t channels = record.wavHeader.channels;
    const std::uint64_t N = NextPowerOfTwo(n);
    const WaveHeader header = ResampledHeader(record, N);
    // A channel's converted samples stand in the room after the signal where there is
    // enough of it, else in an array of their own.
    std::optional<TypedArray<double>> convertedArray;
    if (spare < n) convertedArray.emplace(n, "Bad pdData memory Allocation");
    HeapBlock result = HeapBlock::allocate(DoubleBufferBytes(channels * N + spare), "Bad Memory2n Allocation");
    std::memcpy(result.data(), &header, kHeaderSize);
    double* values = DoublesOf(result.data());
    double* converted = convertedArray ? convertedArray->data() : values + channels * N;
    const PcmChannels source(record);
    dither::Generator draws = source.drawsAt(0, 0);
    for (std::uint32_t c = 0; c < channels; ++c) {
        source.read(c, 0, n, draws, converted);
        ResampleChannel(converted, n, static_cast<std::uint32_t>(N), 0, static_cast<std::uint32_t>(N), values + c * N);
    }
    return {std::move(result), static_cast<std::uint32_t>(N)};
}

bool Resample2nSignal(CVarnel& record, CVarnel& signal) {
    if (!RequireSamples(record)) return false;
    const std::uint32_t n = SamplesPerChannel(record.wavHeader);
    const std::uint16_t channels = record.wavHeader.channels;
    const std::uint16_t bits = record.wavHeader.bitsPerSample;
    const std::uint32_t bytes = bits / 8u;
    const std::uint64_t N = NextPowerOfTwo(n);
    const WaveHeader header = ResampledHeader(record, N);
    // A result that a document would not take is not saved either.
    if (IdIs(header.dataId, "xxxx")) return false;

    TypedArray<double> converted(n, "Bad pdData memory Allocation");
    HeapBlock piece = HeapBlock::allocate(DoubleBufferBytes(kPiece), "Bad Memory2n Allocation");
    HeapBlock piecePcm = HeapBlock::allocate(kHeaderSize + std::uint64_t{kPiece} * bytes, "Bad Memory Reallocation");
    HeapBlock pcm = HeapBlock::allocate(kHeaderSize + std::uint64_t{header.dataSize}, "Bad Memory Reallocation");
    std::memcpy(pcm.data(), &header, kHeaderSize);
    std::uint8_t* payload = PayloadOf(pcm.data());
    // Each piece is one channel's values, converted as a mono double buffer and its
    // samples placed at their frames.
    WaveHeader pieceHeader = header;
    pieceHeader.channels = 1;
    const PcmChannels source(record);
    dither::Generator draws = source.drawsAt(0, 0);
    for (std::uint32_t c = 0; c < channels; ++c) {
        source.read(c, 0, n, draws, converted.data());
        for (std::uint64_t t = 0; t < N; t += kPiece) {
            const std::uint32_t count = static_cast<std::uint32_t>(std::min<std::uint64_t>(kPiece, N - t));
            ResampleChannel(converted.data(), n, static_cast<std::uint32_t>(N), static_cast<std::uint32_t>(t), count,
                            DoublesOf(piece.data()));
            pieceHeader.dataSize = count * bytes;
            std::memcpy(piece.data(), &pieceHeader, kHeaderSize);
            record.PcmFromDouble(piece.data(), piecePcm.data(), 0, pieceHeader.dataSize, bits, 1);
            const std::uint8_t* samples = PayloadOf(piecePcm.data());
            for (std::uint32_t k = 0; k < count; ++k)
                std::memcpy(payload + ((t + k) * channels + c) * bytes, samples + std::uint64_t{k} * bytes, bytes);
        }
    }
    signal.wavHeader = header;
    signal.pBuffer = std::move(pcm);
    signal.SetViews();
    return true;
}

}  // namespace varnel
