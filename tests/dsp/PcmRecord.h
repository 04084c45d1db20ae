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
#include "support/SignalFixtures.h"

namespace pcmfx {

inline varnel::WaveHeader Header(std::uint16_t channels, std::uint16_t bits, std::uint32_t dataSize) {
    return testfx::PcmHeader(channels, bits, dataSize);
}

// Fills the record with a header and payload; `claimedSize` (when given) is the data
// size the header states, which may differ from the payload the buffer holds.
inline void Load(CVarnel& record, std::uint16_t channels, std::uint16_t bits, const void* payload,
                 std::size_t bytes, long claimedSize = -1) {
    const auto stated = static_cast<std::uint32_t>(claimedSize >= 0 ? claimedSize : long(bytes));
    testfx::LoadSignal(record, Header(channels, bits, stated), payload, bytes);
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
        : block(testfx::DoubleBlock(h, std::vector<double>(count, fill))) {}
    std::uint8_t* data() { return block.data(); }
    double* values() { return reinterpret_cast<double*>(block.data() + varnel::kHeaderSize); }
    const varnel::WaveHeader* header() { return varnel::HeaderOf(block.data()); }
};

}  // namespace pcmfx
