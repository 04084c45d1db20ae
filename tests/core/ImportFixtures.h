#pragma once
// Small files for the import tests: canonical PCM WAV files and EEG recordings built
// byte by byte, written to the scratch folder of the test's process.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/ScratchFiles.h"
#include "support/SignalFixtures.h"

namespace importfx {

using testfx::ReadBytes;
using testfx::ScratchPath;
using testfx::WriteBytes;

// A canonical PCM file holding `payload` (already interleaved).
inline std::vector<std::uint8_t> WavBytes(std::uint16_t channels, std::uint16_t bits, std::uint32_t rate,
                                          const std::vector<std::uint8_t>& payload) {
    const varnel::WaveHeader h =
        testfx::PcmHeader(channels, bits, static_cast<std::uint32_t>(payload.size()), rate);
    std::vector<std::uint8_t> bytes(sizeof h);
    std::memcpy(bytes.data(), &h, sizeof h);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

inline std::vector<std::uint8_t> Words(const std::vector<std::int16_t>& samples) { return testfx::WordBytes(samples); }

// A 16-bit mono file of `count` samples: sample i = base + i (distinct, small).
inline std::vector<std::int16_t> Ramp(std::size_t count, int base) {
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<std::int16_t>(base + static_cast<int>(i));
    return samples;
}

inline std::string WriteMono16(const std::string& name, const std::vector<std::int16_t>& samples,
                               std::uint32_t rate = 11025) {
    std::string path = ScratchPath(name);
    WriteBytes(path, WavBytes(1, 16, rate, Words(samples)));
    return path;
}

struct Eeg {
    std::string name = "Jane Doe", birth = "1970-01-01", comment = "resting";
    std::uint8_t rate = 128;
    std::vector<std::string> channelNames = {"Fp1", "O2"};
    // frames[f][w]: word w of frame f (N + 2 words each).
    std::vector<std::vector<std::int16_t>> frames;
    std::size_t trailingBytes = 0;  // bytes of a partial frame after the last whole one
    int declaredChannels = -1;      // N written to the file; -1: the number of names

    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> bytes(122, 0);
        auto put = [&](std::size_t at, const std::string& text, std::size_t width) {
            std::memcpy(bytes.data() + at, text.data(), std::min(text.size(), width));
        };
        put(0, name, 40);
        put(40, birth, 40);
        put(80, comment, 40);
        bytes[120] = static_cast<std::uint8_t>(declaredChannels >= 0 ? declaredChannels : int(channelNames.size()));
        bytes[121] = rate;
        for (const auto& channel : channelNames) {
            std::uint8_t field[4] = {};
            std::memcpy(field, channel.data(), std::min<std::size_t>(channel.size(), 4));
            bytes.insert(bytes.end(), field, field + 4);
        }
        for (const auto& frame : frames) {
            auto words = Words(frame);
            bytes.insert(bytes.end(), words.begin(), words.end());
        }
        bytes.insert(bytes.end(), trailingBytes, 0x5A);
        return bytes;
    }
};

}  // namespace importfx
