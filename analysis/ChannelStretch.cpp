/*
 * Builds a mono buffer of doubles from one channel of the record's PCM data. The source header is
 * copied in first, the samples are converted with the source's layout, and only then is the copied
 * header changed to describe one channel.
 */
#include "analysis/ChannelStretch.h"

#include <cstring>

#include "core/PcmHeader.h"
#include "core/Varnel.h"

namespace varnel {

HeapBlock ChannelStretch(CVarnel& record, std::uint16_t channel, std::uint32_t first, std::uint32_t length,
                         std::uint32_t interval) {
    const WaveHeader& source = *HeaderOf(record.pBuffer.data());
    const std::uint16_t C = source.channels;
    const std::uint16_t bits = source.bitsPerSample;
    HeapBlock buffer = HeapBlock::allocate(DoubleBufferBytes(length), "Bad pvd1Data memory Allocation");
    std::memcpy(buffer.data(), record.pBuffer.data(), kHeaderSize);
    // Bytes of the stretch over all channels, multiplied in 64 bits before the shift: 2 channels
    // of 16 bits and 1000 samples give 4000.
    const auto all = static_cast<std::uint32_t>((std::uint64_t{C} * bits * length) >> 3);
    record.DoubleFromPcm(buffer.data(), record.pBuffer.data(), first, all, interval, bits, C, channel);
    WaveHeader* header = HeaderOf(buffer.data());
    header->channels = 1;
    SetPcmDataSize(*header, static_cast<std::uint32_t>((std::uint64_t{bits} * length) >> 3));
    return buffer;
}

}  // namespace varnel
