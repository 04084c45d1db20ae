/*
 * Builds small WAV images in memory and checks which of them ParsePlayableWav accepts and which
 * payload it reports. Each case pairs an image with the expected verdict and, for playable ones,
 * the number of bytes left after cutting. The images differ from a plain PCM file in one respect
 * at a time, so a failing case points to its rule.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/WaveHeader.h"
#include "platform/PlayableWav.h"

using namespace varnel;

namespace {

// The announced dataSize and the bytes really held are separate, so that a header can promise more
// than follows. The sizes and rates not set here stay 0, and the parser has to accept that.
std::vector<std::uint8_t> Image(std::uint16_t tag, std::uint16_t channels, std::uint16_t bits, std::uint32_t rate,
                                std::uint32_t dataSize, std::size_t payloadHeld) {
    WaveHeader h{};
    SetId(h.riffId, "RIFF");
    SetId(h.waveId, "WAVE");
    SetId(h.fmtId, "fmt ");
    SetId(h.dataId, "data");
    h.fmtSize = 16;
    h.formatTag = tag;
    h.channels = channels;
    h.bitsPerSample = bits;
    h.sampleRate = rate;
    h.dataSize = dataSize;
    std::vector<std::uint8_t> image(sizeof h + payloadHeld, 0x55);
    std::memcpy(image.data(), &h, sizeof h);
    return image;
}

}  // namespace

TEST(PlayableWav, AcceptsPcmOfEightOrSixteenBitsAndRefusesTheRest) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> image;
        bool playable;
        std::size_t payloadBytes;
    };
    std::vector<std::uint8_t> badRiff = Image(1, 1, 16, 11025, 4, 4);
    badRiff[0] = 'X';
    // Worked cuts: 1000 bytes announced but 10 held gives 10; 7 bytes of 16-bit stereo, at 4 bytes
    // a frame, gives 4.
    const std::vector<Case> cases{
        {"16-bit mono", Image(1, 1, 16, 11025, 4, 4), true, 4},
        {"8-bit stereo", Image(1, 2, 8, 8000, 6, 6), true, 6},
        {"no samples", Image(1, 1, 16, 11025, 0, 0), true, 0},
        {"data size beyond the image is cut to what it holds", Image(1, 1, 16, 11025, 1000, 10), true, 10},
        {"incomplete last frame is left out", Image(1, 2, 16, 11025, 7, 7), true, 4},
        {"tree document", Image(WAVE_FORMAT_VARNEL, 1, 16, 11025, 0, 100), false, 0},
        {"format tag 0 (an empty record's header)", Image(0, 1, 16, 0, 0, 0), false, 0},
        {"24 bits", Image(1, 1, 24, 11025, 6, 6), false, 0},
        {"no channels", Image(1, 0, 16, 11025, 4, 4), false, 0},
        {"sample rate 0", Image(1, 1, 16, 0, 4, 4), false, 0},
        {"not RIFF", badRiff, false, 0},
        {"shorter than its header", std::vector<std::uint8_t>(43, 0), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayableWav wav;
        EXPECT_EQ(ParsePlayableWav(c.image.data(), c.image.size(), wav), c.playable);
        if (!c.playable) continue;
        // The payload points into the image itself, right after the 44 header bytes, so the image
        // must outlive the parsed result.
        EXPECT_EQ(wav.payload, c.image.data() + 44);
        EXPECT_EQ(wav.payloadBytes, c.payloadBytes);
    }
}
