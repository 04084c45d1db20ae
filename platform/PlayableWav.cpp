/*
 * Checks an in-memory WAV header at fixed offsets and describes its samples without copying them,
 * so the payload pointer is valid only as long as the image is.
 */
#include "platform/PlayableWav.h"

#include <algorithm>
#include <cstring>

namespace varnel {

namespace {
constexpr std::size_t kHeaderBytes = 44;

std::uint16_t u16At(const std::uint8_t* p, std::size_t at) {
    std::uint16_t v;
    // memcpy because the image may have any alignment; the bytes are taken in the host's order.
    std::memcpy(&v, p + at, sizeof v);
    return v;
}
std::uint32_t u32At(const std::uint8_t* p, std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, p + at, sizeof v);
    return v;
}
bool idAt(const std::uint8_t* p, std::size_t at, const char* id) { return std::memcmp(p + at, id, 4) == 0; }
}  // namespace

// The canonical header image: "RIFF" size "WAVE" "fmt " 16, format tag (20),
// channels (22), sample rate (24), byte rate, block align, bits (34), "data" (36),
// data size (40).
bool ParsePlayableWav(const std::uint8_t* image, std::size_t size, PlayableWav& wav) {
    if (!image || size < kHeaderBytes) return false;
    if (!idAt(image, 0, "RIFF") || !idAt(image, 8, "WAVE") || !idAt(image, 12, "fmt ") ||
        !idAt(image, 36, "data"))
        return false;
    const std::uint16_t formatTag = u16At(image, 20);
    const std::uint16_t channels = u16At(image, 22);
    const std::uint32_t sampleRate = u32At(image, 24);
    const std::uint16_t bits = u16At(image, 34);
    if (formatTag != 1 || (bits != 8 && bits != 16) || (channels != 1 && channels != 2) || sampleRate == 0)
        return false;
    // Written only after every check has passed, so a refused image leaves wav unchanged.
    wav.channels = channels;
    wav.sampleRate = sampleRate;
    wav.bitsPerSample = bits;
    wav.payload = image + kHeaderBytes;
    const std::size_t frame = std::size_t{channels} * bits / 8;
    const std::size_t bytes = std::min<std::size_t>(u32At(image, 40), size - kHeaderBytes);
    // For 16-bit stereo a frame is 4 bytes, so 10 available bytes give a payload of 8.
    wav.payloadBytes = bytes - bytes % frame;  // whole frames only
    return true;
}

}  // namespace varnel
