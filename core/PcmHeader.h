#pragma once
// The header image of a canonical PCM signal, made from its form and payload size.
#include <cstdint>

#include "core/WaveHeader.h"

namespace varnel {

// "RIFF" (size: payload + 36), "WAVE", a 16-byte "fmt " chunk for PCM of `channels` x
// `bits` at `rate`, and "data" of `dataSize` bytes.
inline WaveHeader PcmHeader(std::uint16_t channels, std::uint16_t bits, std::uint32_t rate, std::uint32_t dataSize) {
    WaveHeader h{};
    SetId(h.riffId, "RIFF");
    h.riffSize = dataSize + 36;
    SetId(h.waveId, "WAVE");
    SetId(h.fmtId, "fmt ");
    h.fmtSize = 16;
    h.formatTag = WAVE_FORMAT_PCM;
    h.channels = channels;
    h.sampleRate = rate;
    h.blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    h.byteRate = rate * h.blockAlign;
    h.bitsPerSample = bits;
    SetId(h.dataId, "data");
    h.dataSize = dataSize;
    return h;
}

}  // namespace varnel
