#pragma once
// What a player needs from an in-memory WAV image: the PCM format of its header and
// the payload that follows it. Only PCM with 8 or 16 bits per sample, 1 or 2
// channels and a sample rate above 0 is playable. The payload is the header's data
// size, cut to the bytes the image really holds, so a header that claims more than
// the image never makes the player read past it.
#include <cstddef>
#include <cstdint>

namespace varnel {

struct PlayableWav {
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bitsPerSample = 0;
    const std::uint8_t* payload = nullptr;
    std::size_t payloadBytes = 0;
};

// False when the image is shorter than its header or does not describe playable PCM.
bool ParsePlayableWav(const std::uint8_t* image, std::size_t size, PlayableWav& wav);

}  // namespace varnel
