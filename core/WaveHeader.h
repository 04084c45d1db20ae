#pragma once
// The 44-byte canonical WAV header image that every record and every result buffer
// carries first. All numbers are little-endian, as on the machines we build for.
#include <cstdint>
#include <cstring>

namespace varnel {

inline constexpr std::uint16_t WAVE_FORMAT_PCM = 1;
inline constexpr std::uint16_t WAVE_FORMAT_VARNEL = 16110;  // 0x3EEE, tree documents

struct WaveHeader {
    char riffId[4];             // "RIFF"
    std::uint32_t riffSize;     // bytes after this field
    char waveId[4];             // "WAVE"
    char fmtId[4];              // "fmt "
    std::uint32_t fmtSize;      // 16 in the record
    std::uint16_t formatTag;    // 1 PCM, 16110 tree document
    std::uint16_t channels;
    std::uint32_t sampleRate;
    std::uint32_t byteRate;
    std::uint16_t blockAlign;
    std::uint16_t bitsPerSample;
    char dataId[4];             // "data", or "xxxx" in a tree document
    std::uint32_t dataSize;     // bytes of PCM payload; 0 in a tree document
};
static_assert(sizeof(WaveHeader) == 44, "the header image is 44 bytes");

inline constexpr std::size_t kHeaderSize = sizeof(WaveHeader);

// The largest PCM payload a document can carry: the reader takes payload + 44 bytes
// and the RIFF size field holds payload + 36, both in 32 bits.
inline constexpr std::uint64_t kLargestPcmPayload = 0xFFFFFFFFull - kHeaderSize;
// Shown, before anything is allocated, for a result that would pass that limit.
inline constexpr const char* kResultTooLarge = "The result would be larger than the 4 GiB a WAV file can hold.";
// The cause a save gives for a record beyond that limit.
inline constexpr const char* kDocumentTooLarge = "the document is larger than the 4 GiB a WAV file can hold";

// Samples per data size, channels and bits: data size x 8 / (bits x channels), in 64
// bits (data size x 8 passes 32 bits from 512 MiB on); 0 when bits or channels are 0.
// Clamped to 32 bits, which only a header of fewer than 8 bits per sample could pass.
inline std::uint32_t SamplesPerChannel(std::uint32_t dataSize, std::uint16_t bits, std::uint16_t channels) {
    const std::uint64_t perFrame = std::uint64_t{bits} * channels;
    if (perFrame == 0) return 0;
    const std::uint64_t samples = std::uint64_t{dataSize} * 8u / perFrame;
    return samples > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<std::uint32_t>(samples);
}
inline std::uint32_t SamplesPerChannel(const WaveHeader& h) {
    return SamplesPerChannel(h.dataSize, h.bitsPerSample, h.channels);
}

inline void SetId(char (&field)[4], const char* id) { std::memcpy(field, id, 4); }
inline bool IdIs(const char (&field)[4], const char* id) { return std::memcmp(field, id, 4) == 0; }

// The header image at the start of a buffer (buffers are at least 4-byte aligned).
inline WaveHeader* HeaderOf(std::uint8_t* buffer) { return reinterpret_cast<WaveHeader*>(buffer); }
inline const WaveHeader* HeaderOf(const std::uint8_t* buffer) {
    return reinterpret_cast<const WaveHeader*>(buffer);
}

// What follows the header image: the samples of a signal buffer, the TREEHEAD of a
// tree document.
inline std::uint8_t* PayloadOf(std::uint8_t* buffer) { return buffer + kHeaderSize; }
inline const std::uint8_t* PayloadOf(const std::uint8_t* buffer) { return buffer + kHeaderSize; }

// A double buffer: the header image, then `count` doubles from byte 44 (which the
// buffer's HeapBlock keeps 16-byte aligned).
inline constexpr std::uint64_t DoubleBufferBytes(std::uint64_t count) { return kHeaderSize + count * sizeof(double); }
inline double* DoublesOf(std::uint8_t* buffer) { return reinterpret_cast<double*>(buffer + kHeaderSize); }
inline const double* DoublesOf(const std::uint8_t* buffer) {
    return reinterpret_cast<const double*>(buffer + kHeaderSize);
}

}  // namespace varnel
