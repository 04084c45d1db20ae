#pragma once
// Records and double buffers built in memory for the amplitude and counting tests:
// a CVarnel holding given 8- or 16-bit samples (interleaved), and a double buffer
// (header image + channel-major doubles) with a header describing its PCM form.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/Varnel.h"
#include "core/WaveHeader.h"
#include "platform/HeapBlock.h"

namespace pcmfx {

inline varnel::WaveHeader Header(std::uint16_t channels, std::uint16_t bits, std::uint32_t dataSize) {
    varnel::WaveHeader h{};
    varnel::SetId(h.riffId, "RIFF");
    h.riffSize = dataSize + 36;
    varnel::SetId(h.waveId, "WAVE");
    varnel::SetId(h.fmtId, "fmt ");
    h.fmtSize = 16;
    h.formatTag = varnel::WAVE_FORMAT_PCM;
    h.channels = channels;
    h.sampleRate = 11025;
    h.blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    h.byteRate = h.sampleRate * h.blockAlign;
    h.bitsPerSample = bits;
    varnel::SetId(h.dataId, "data");
    h.dataSize = dataSize;
    return h;
}

// Fills the record with a header and payload; `claimedSize` (when given) is the data
// size the header states, which may differ from the payload the buffer holds.
inline void Load(CVarnel& record, std::uint16_t channels, std::uint16_t bits, const void* payload,
                 std::size_t bytes, long claimedSize = -1) {
    record.wavHeader = Header(channels, bits, static_cast<std::uint32_t>(claimedSize >= 0 ? claimedSize : long(bytes)));
    record.pBuffer = varnel::HeapBlock::allocate(varnel::kHeaderSize + bytes, "test");
    std::memcpy(record.pBuffer.data(), &record.wavHeader, varnel::kHeaderSize);
    if (bytes) std::memcpy(record.pBuffer.data() + varnel::kHeaderSize, payload, bytes);
    record.SetViews();
}

inline void Load8(CVarnel& record, const std::vector<std::uint8_t>& bytes, std::uint16_t channels = 1) {
    Load(record, channels, 8, bytes.data(), bytes.size());
}
inline void Load16(CVarnel& record, const std::vector<std::int16_t>& samples, std::uint16_t channels = 1) {
    Load(record, channels, 16, samples.data(), samples.size() * 2);
}

inline std::vector<std::uint8_t> Bytes(const CVarnel& record) {
    const std::uint8_t* p = record.pBuffer.data() + varnel::kHeaderSize;
    return {p, p + (record.pBuffer.size() - varnel::kHeaderSize)};
}
inline std::vector<std::int16_t> Words(const CVarnel& record) {
    std::vector<std::int16_t> w((record.pBuffer.size() - varnel::kHeaderSize) / 2);
    if (!w.empty()) std::memcpy(w.data(), record.pBuffer.data() + varnel::kHeaderSize, w.size() * 2);
    return w;
}

// A double buffer of `count` doubles after a header image, every double set to
// `fill` so that tests can see which ones a routine wrote.
struct DoubleBuffer {
    varnel::HeapBlock block;
    DoubleBuffer(const varnel::WaveHeader& h, std::size_t count, double fill = -12345.0)
        : block(varnel::HeapBlock::allocate(varnel::kHeaderSize + count * sizeof(double), "test")) {
        std::memcpy(block.data(), &h, sizeof h);
        for (std::size_t i = 0; i < count; ++i) values()[i] = fill;
    }
    std::uint8_t* data() { return block.data(); }
    double* values() { return reinterpret_cast<double*>(block.data() + varnel::kHeaderSize); }
    const varnel::WaveHeader* header() { return varnel::HeaderOf(block.data()); }
};

}  // namespace pcmfx
