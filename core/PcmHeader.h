#pragma once
// The header image of a canonical PCM signal, made from its form and payload size.
#include <cstdint>

#include "core/WaveHeader.h"

namespace varnel {

// The size fields of a PCM header image: `dataSize` bytes of samples, and the RIFF
// size 36 bytes more (the rest of the 44-byte header).
inline void SetPcmDataSize(WaveHeader& h, std::uint32_t dataSize) {
    h.dataSize = dataSize;
    h.riffSize = dataSize + 36;
}

// The frame fields of a PCM header image for `channels` samples of `bits` bits per
// frame at its sample rate: bits per sample, block align and byte rate (the channel
// count field itself is left to the caller).
inline void SetPcmFrame(WaveHeader& h, std::uint32_t channels, std::uint16_t bits) {
    h.bitsPerSample = bits;
    h.blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    h.byteRate = h.sampleRate * h.blockAlign;
}

// "RIFF" (size: payload + 36), "WAVE", a 16-byte "fmt " chunk for PCM of `channels` x
// `bits` at `rate`, and "data" of `dataSize` bytes.
inline WaveHeader PcmHeader(std::uint16_t channels, std::uint16_t bits, std::uint32_t rate, std::uint32_t dataSize) {
    WaveHeader h{};
    SetId(h.riffId, "RIFF");
    SetId(h.waveId, "WAVE");
    SetId(h.fmtId, "fmt ");
    h.fmtSize = 16;
    h.formatTag = WAVE_FORMAT_PCM;
    h.channels = channels;
    h.sampleRate = rate;
    SetPcmFrame(h, channels, bits);
    SetId(h.dataId, "data");
    SetPcmDataSize(h, dataSize);
    return h;
}

}  // namespace varnel
