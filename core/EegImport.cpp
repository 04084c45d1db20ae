// Import of one channel of an EEG recording as a 16-bit mono signal at 11025 Hz.
//
// The recording starts with three 40-byte texts (name, birth, comment), the channel
// count N and the rate (one byte each) and N channel names of 4 bytes; then come
// frames of N + 2 signed 16-bit words: one sample per channel and the two words
// "tim" and "con". Serialize has already read the first 4 bytes of the name into
// wavHeader.riffId when it hands over to this import.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/PcmHeader.h"
#include "core/Varnel.h"
#include "platform/Archive.h"
#include "platform/Failure.h"
#include "platform/HeapBlock.h"
#include "platform/Services.h"

using namespace varnel;

namespace {

// The channel-name table holds 22 names: at most 20 channels plus "tim" and "con".
constexpr unsigned kMaxEegChannels = 20;
constexpr std::uint64_t kFixedHeadBytes = 122;  // three texts, N and the rate

constexpr const char* kTooManyChannels =
    "\n\n!!!!!!!!!!!!!ERROR: Wrong number of channels - too many!!!!!!!!!!!!!!";
constexpr const char* kDataIncomplete = "DATA read not complete, end of EEG File!";

// A NUL-padded text field: up to its first NUL, at most its width.
std::string FieldText(const char* field, std::size_t width) {
    const char* end = static_cast<const char*>(std::memchr(field, 0, width));
    return std::string(field, end ? static_cast<std::size_t>(end - field) : width);
}

std::string Number(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

// The information text up to and including the rate line.
std::string HeadText(const EegHead& head) {
    return "EEG info:\nName    : " + FieldText(head.name, 40) + "\nBirth   : " + FieldText(head.birth, 40) +
           "\nComment : " + FieldText(head.comment, 40) + "\nChannels: " + Number(head.channels) +
           "\nRate:     " + Number(head.rate);
}

}  // namespace

void CVarnel::ReadEegChannel(Archive& ar, std::uint16_t channel) {
    const std::uint64_t fileLength = ar.length();

    // The head. Texts and names are taken as far as the file holds them; the two
    // count bytes must be there ("Unexpected file format." otherwise).
    EegHead head{};
    std::memcpy(head.name, wavHeader.riffId, 4);
    ar.read(head.name + 4, sizeof head.name - 4);
    ar.read(head.birth, sizeof head.birth);
    ar.read(head.comment, sizeof head.comment);
    ar.readExact(&head.channels, 1);
    ar.readExact(&head.rate, 1);

    const unsigned n = head.channels;
    if (n > kMaxEegChannels) {
        // The name table and a frame of at most 22 words cannot hold such a file.
        eegHead = head;
        throw Failure(HeadText(head) + kTooManyChannels);
    }
    ar.read(head.channelNames, 4u * n);
    std::memcpy(head.channelNames[n], "tim", 4);
    std::memcpy(head.channelNames[n + 1], "con", 4);
    eegHead = head;

    std::string text = HeadText(head) + "\nChanNames:";
    for (unsigned i = 0; i < n + 2; ++i) {
        if (i) text += ", ";
        text += FieldText(head.channelNames[i], 4);
    }
    if (channel == 0 || channel > n + 2) throw Failure(text + kTooManyChannels);
    text += "\nCurrent Channel = " + FieldText(head.channelNames[channel - 1], 4);
    messages().ok(text);

    // Two bytes of output for every whole frame; a trailing partial frame is left out.
    const std::uint64_t headBytes = kFixedHeadBytes + 4u * n;
    if (fileLength < headBytes) throw Failure(kDataIncomplete);
    const std::uint64_t frameBytes = 2u * (n + 2u);
    const std::uint64_t frames = (fileLength - headBytes) / frameBytes;
    const std::uint64_t dataSize = 2u * frames;
    if (dataSize > kLargestPcmPayload) throw Failure(kResultTooLarge);

    HeapBlock block = HeapBlock::allocate(dataSize + kHeaderSize, "Bad Memory Reallocation");
    const WaveHeader header = PcmHeader(1, 16, 11025, static_cast<std::uint32_t>(dataSize));
    std::memcpy(block.data(), &header, kHeaderSize);

    // Frames are read in runs; a run that comes short means the file ended inside it.
    constexpr std::uint64_t kRunFrames = 4096;
    std::vector<std::uint8_t> run(static_cast<std::size_t>(std::min(frames, kRunFrames) * frameBytes));
    std::uint8_t* out = PayloadOf(block.data());
    const std::size_t wordOffset = 2u * (channel - 1u);
    for (std::uint64_t done = 0; done < frames;) {
        const std::uint64_t count = std::min(frames - done, kRunFrames);
        const std::size_t want = static_cast<std::size_t>(count * frameBytes);
        if (ar.read(run.data(), want) != want) throw Failure(kDataIncomplete);
        for (std::uint64_t f = 0; f < count; ++f, out += 2) std::memcpy(out, run.data() + f * frameBytes + wordOffset, 2);
        done += count;
    }

    wavHeader = header;
    pBuffer = std::move(block);
    SetViews();
    Normalize16();
}
