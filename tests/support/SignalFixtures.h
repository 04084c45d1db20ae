#pragma once
// Signals for the tests, built by hand: the canonical 44-byte header image, 16-bit
// samples as payload bytes, a record holding a header and payload the way a read
// leaves it, a double buffer (header image, then channel-major doubles) as the
// signal operations leave their results, and the header and samples of a canonical
// file image.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/PcmHeader.h"
#include "core/Varnel.h"
#include "core/WaveHeader.h"
#include "platform/HeapBlock.h"

namespace testfx {

// The header of a canonical PCM file whose payload has `dataSize` bytes.
inline varnel::WaveHeader PcmHeader(std::uint16_t channels, std::uint16_t bits, std::uint32_t dataSize,
                                    std::uint32_t rate = 11025) {
    return varnel::PcmHeader(channels, bits, rate, dataSize);
}

// 16-bit samples as the little-endian payload bytes they are stored as.
inline std::vector<std::uint8_t> WordBytes(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> bytes(samples.size() * 2);
    if (!bytes.empty()) std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

// Gives the record `header` and `bytes` bytes of payload as its signal, the way a read
// leaves it. The header may claim another payload size than the buffer holds.
inline void LoadSignal(CVarnel& record, const varnel::WaveHeader& header, const void* payload, std::size_t bytes) {
    record.wavHeader = header;
    record.pBuffer.resize(varnel::kHeaderSize + bytes, "Bad Memory Reallocation");
    std::memcpy(record.pBuffer.data(), &header, varnel::kHeaderSize);
    if (bytes) std::memcpy(record.pBuffer.data() + varnel::kHeaderSize, payload, bytes);
    record.SetViews();
}
inline void LoadSignal(CVarnel& record, const varnel::WaveHeader& header, const std::vector<std::uint8_t>& payload) {
    LoadSignal(record, header, payload.data(), payload.size());
}
inline void LoadSignal(CVarnel& record, const varnel::WaveHeader& header, const std::vector<std::int16_t>& samples) {
    LoadSignal(record, header, samples.data(), samples.size() * 2);
}

// A double buffer: the header, then `values`; `extra` bytes more (or, negative, fewer)
// than the values need, cutting the last ones short.
inline varnel::HeapBlock DoubleBlock(const varnel::WaveHeader& header, const std::vector<double>& values,
                                     long extra = 0) {
    const std::size_t bytes = varnel::kHeaderSize + values.size() * sizeof(double);
    varnel::HeapBlock block =
        varnel::HeapBlock::allocate(static_cast<std::uint64_t>(static_cast<long>(bytes) + extra), "test");
    std::memcpy(block.data(), &header, varnel::kHeaderSize);
    const std::size_t held = std::min(values.size() * sizeof(double), block.size() - varnel::kHeaderSize);
    if (held) std::memcpy(block.data() + varnel::kHeaderSize, values.data(), held);
    return block;
}

// The header image at the start of a canonical file image.
inline varnel::WaveHeader HeaderOfImage(const std::vector<std::uint8_t>& file) {
    varnel::WaveHeader h{};
    std::memcpy(&h, file.data(), std::min(sizeof h, file.size()));
    return h;
}

// The 16-bit samples after the 44-byte header of a canonical file image.
inline std::vector<std::int16_t> Samples16OfImage(const std::vector<std::uint8_t>& file) {
    const std::size_t bytes = file.size() > varnel::kHeaderSize ? file.size() - varnel::kHeaderSize : 0;
    std::vector<std::int16_t> samples(bytes / 2);
    if (!samples.empty()) std::memcpy(samples.data(), file.data() + varnel::kHeaderSize, samples.size() * 2);
    return samples;
}

}  // namespace testfx
