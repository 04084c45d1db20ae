// Adding an opened mono file as a channel: the record T that has just read the file's
// samples becomes a stereo signal whose left channel is the file and whose right
// channel is the active mono record S, both cut to the shorter of the two.
#include <algorithm>
#include <cstring>

#include "core/PcmHeader.h"
#include "core/Varnel.h"
#include "platform/Failure.h"

using namespace varnel;

void CVarnel::MergeAddedChannel() {
    const std::uint16_t mode = readModes->addChannelMode;
    const CVarnel* source = readModes->activeRecord;
    // The attempt is over whichever way it ends: a refused merge does not stay armed
    // for the next file.
    readModes->addChannelMode = 0;
    // With no mono record left to take the channel from, the file opens as it is.
    if (!source || source == this || source->wavHeader.channels != 1) return;

    if (wavHeader.channels != 1) throw Failure("Target File must have 1 channel!");
    const std::uint32_t bits = wavHeader.bitsPerSample;
    if (bits != source->wavHeader.bitsPerSample) throw Failure("Target and Source bit mismatch");
    // Samples are moved in their stored width, a byte or a 16-bit word.
    if (bits != 8 && bits != 16) throw Failure("Only 8 or 16 bit signals can be added as a channel");
    const std::uint32_t width = bits / 8;

    // The source is read only as far as its buffer holds samples.
    const std::uint64_t sourceRoom = source->pBuffer.size() > kHeaderSize ? source->pBuffer.size() - kHeaderSize : 0;
    const std::uint32_t ds = static_cast<std::uint32_t>(std::min<std::uint64_t>(source->wavHeader.dataSize, sourceRoom));
    const std::uint32_t dt = wavHeader.dataSize;
    const std::uint32_t n = (ds < dt ? ds : dt) / width;  // samples per channel of the result
    const std::uint64_t half = std::uint64_t{n} * width;   // bytes of one channel

    std::uint8_t* target = PayloadOf(pBuffer.data());
    std::uint32_t sourceStart = 0;
    if (dt > ds) {
        if (mode == 2) std::memmove(target, target + std::uint64_t{(dt - ds) / width} * width, half);
    } else if (mode == 2) {
        sourceStart = (ds - dt) / width;
    }

    pBuffer.resize(2 * half + kHeaderSize, "Bad Memory Reallocation");
    target = PayloadOf(pBuffer.data());
    const std::uint8_t* from = PayloadOf(source->pBuffer.data()) + std::uint64_t{sourceStart} * width;
    for (std::uint32_t i = n; i-- > 0;) {
        std::memmove(target + std::uint64_t{2 * i} * width, target + std::uint64_t{i} * width, width);
        std::memcpy(target + (std::uint64_t{2 * i} + 1) * width, from + std::uint64_t{i} * width, width);
    }

    wavHeader.channels = 2;
    SetPcmFrame(wavHeader, 2, static_cast<std::uint16_t>(bits));
    SetPcmDataSize(wavHeader, static_cast<std::uint32_t>(2 * half));
    std::memcpy(pBuffer.data(), &wavHeader, kHeaderSize);
    SetViews();
    readModes->merged = true;
}
