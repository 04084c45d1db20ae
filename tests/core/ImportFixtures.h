#pragma once
// Small files for the import tests: canonical PCM WAV files and EEG recordings built
// byte by byte, written to a scratch folder that each test gets fresh.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/WaveHeader.h"

namespace importfx {

// Test programs run side by side (one process per test): each has its own folder,
// removed when the program ends.
inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("varnel-import-tests-" + std::to_string(::getpid()));
    return dir;
}
inline struct ScratchCleanup {
    ScratchCleanup() { ScratchFolder(); }  // the folder's name outlives this object
    ~ScratchCleanup() {
        std::error_code ignored;
        std::filesystem::remove_all(ScratchFolder(), ignored);
    }
} scratchCleanup;

inline std::string ScratchPath(const std::string& name) {
    std::filesystem::create_directories(ScratchFolder());
    return (ScratchFolder() / name).string();
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A canonical PCM file holding `payload` (already interleaved).
inline std::vector<std::uint8_t> WavBytes(std::uint16_t channels, std::uint16_t bits, std::uint32_t rate,
                                          const std::vector<std::uint8_t>& payload) {
    varnel::WaveHeader h{};
    varnel::SetId(h.riffId, "RIFF");
    h.riffSize = static_cast<std::uint32_t>(payload.size() + 36);
    varnel::SetId(h.waveId, "WAVE");
    varnel::SetId(h.fmtId, "fmt ");
    h.fmtSize = 16;
    h.formatTag = varnel::WAVE_FORMAT_PCM;
    h.channels = channels;
    h.sampleRate = rate;
    h.blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    h.byteRate = rate * h.blockAlign;
    h.bitsPerSample = bits;
    varnel::SetId(h.dataId, "data");
    h.dataSize = static_cast<std::uint32_t>(payload.size());
    std::vector<std::uint8_t> bytes(sizeof h);
    std::memcpy(bytes.data(), &h, sizeof h);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

inline std::vector<std::uint8_t> Words(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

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
