/*
 * Copies a stretch of frames out of a record into a WAV image of its own and plays it from the
 * caller's vector, leaving the record's header and samples unchanged.
 */
#include "core/PlaySpan.h"

#include <algorithm>
#include <cstring>

#include "core/PcmHeader.h"
#include "core/Varnel.h"
#include "core/WaveHeader.h"
#include "platform/Messages.h"
#include "platform/Player.h"
#include "platform/Services.h"

namespace varnel {

std::vector<std::uint8_t> SpanImage(const CVarnel& record, std::uint64_t from, std::uint64_t to) {
    const WaveHeader& h = record.wavHeader;
    // A channel count of zero has to stop here, since frameBytes is a divisor below.
    if (h.formatTag != WAVE_FORMAT_PCM || h.channels == 0 || (h.bitsPerSample != 8 && h.bitsPerSample != 16))
        return {};
    const std::uint64_t frameBytes = std::uint64_t{h.channels} * (h.bitsPerSample / 8);
    const std::uint64_t held = record.pBuffer.size() > kHeaderSize ? (record.pBuffer.size() - kHeaderSize) : 0;
    // The smaller of the header's size and the bytes really held bounds the copy, and the division
    // drops a partial last frame: 10 bytes of 16-bit stereo give 10 / 4 = 2 frames.
    const std::uint64_t frames = std::min<std::uint64_t>(h.dataSize, held) / frameBytes;
    to = std::min(to, frames);
    if (from >= to) return {};
    const std::uint64_t bytes = (to - from) * frameBytes;
    WaveHeader header = h;
    // The cast loses nothing, as bytes cannot exceed the 32-bit dataSize.
    SetPcmDataSize(header, static_cast<std::uint32_t>(bytes));
    std::vector<std::uint8_t> image(kHeaderSize + bytes);
    std::memcpy(image.data(), &header, kHeaderSize);
    std::memcpy(PayloadOf(image.data()), PayloadOf(record.pBuffer.data()) + from * frameBytes, bytes);
    return image;
}

void PlaySpan(CVarnel& record, std::uint64_t from, std::uint64_t to, std::vector<std::uint8_t>& image) {
    image = SpanImage(record, from, to);
    Player* player = services().player;
    if (player && !player->stop()) messages().ok("Error ! Can not stop before play the sound. !!!");
    if (!player || image.empty() || !player->play(image.data(), image.size()))
        messages().ok("Error ! Can not play the sound. !!!");
    record.playing = 1;
}

}  // namespace varnel
