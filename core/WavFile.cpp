// Reading and writing a record as one WAV file.
//
// Writing puts out the signal buffer as it stands: the 44-byte header copy and the
// samples of a PCM signal, or the 88 bytes of headers and the payload of a tree
// document. Reading walks the RIFF chunk list only as far as "fmt " and then the
// payload chunk ("data" for PCM, "xxxx" for a tree document), keeps the header in its
// canonical 44-byte form, and refuses every structural fault with its own text.
//
// A read builds the new content beside the old one and takes it over only once it is
// complete, so a read that fails leaves the record as it was. No block is allocated
// for a payload that the file cannot hold.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/PcmHeader.h"
#include "core/TreeLayout.h"
#include "core/Varnel.h"
#include "platform/Archive.h"
#include "platform/Failure.h"
#include "platform/HeapBlock.h"

using namespace varnel;

namespace {

constexpr const char* kNotRiff = "Not a RIFF format in Wav File!";
constexpr const char* kNotWave = "Not a WAVE format in Wav File!";
constexpr const char* kNoFmt = "Not found FMT_ chunk in Wav File!";
constexpr const char* kNotPcmOrVarnel = "Not PCM or Varnel format in Wav File!";
constexpr const char* kNoData = "Not found DATA chunk in Wav File!";
constexpr const char* kBadReallocation = "Bad Memory Reallocation";
constexpr const char* kDataIncomplete = "DATA read not complete, end of Wav File!";
constexpr const char* kTreeHeadIncomplete = "TREEHEAD read not complete!";
constexpr const char* kNotTreeChunk = "Out of tree chunk in Varnel Wav File!";
constexpr const char* kTreeDataIncomplete = "TDATA read not complete, end of Wav File!";
constexpr const char* kSaveFailed = "Failed to save document.";

constexpr std::uint64_t kLargestBlock = 0xFFFFFFFFull;

// What a read has produced so far; the record takes it over when the read succeeds.
struct WavContent {
    WaveHeader header{};
    TreeHead head{};
    HeapBlock buffer;
    bool tree = false;
};

template <typename Field>
void ReadField(Archive& ar, Field& field) {
    ar.readExact(&field, sizeof field);
}

std::uint32_t ReadU32(Archive& ar) {
    std::uint32_t value = 0;
    ReadField(ar, value);
    return value;
}

// Chunks are skipped by exactly their size: a pad byte after an odd-sized chunk is
// taken as the first byte of the next chunk id.
void SkipChunk(Archive& ar, std::uint64_t& p) {
    std::uint32_t size = ReadU32(ar);
    p += std::uint64_t{size} + 4;
    ar.skip(size);
}

// The chunk walk from the RIFF size field to the size of the payload chunk. p counts
// the bytes after the RIFF size field, chunk ids included, and is compared with R.
void ReadHeader(Archive& ar, WaveHeader& h) {
    ReadField(ar, h.riffSize);
    const std::uint64_t riffSize = h.riffSize;
    ReadField(ar, h.waveId);
    if (!IdIs(h.waveId, "WAVE")) throw Failure(kNotWave);

    ReadField(ar, h.fmtId);
    std::uint64_t p = 8;
    while (!IdIs(h.fmtId, "fmt ")) {
        if (p >= riffSize) throw Failure(kNoFmt);
        SkipChunk(ar, p);
        ReadField(ar, h.fmtId);
        p += 4;
    }
    if (p >= riffSize) throw Failure(kNoFmt);

    const std::uint32_t fmtSize = ReadU32(ar);
    p += std::uint64_t{fmtSize} + 4;
    ReadField(ar, h.formatTag);
    if (h.formatTag != WAVE_FORMAT_PCM && h.formatTag != WAVE_FORMAT_VARNEL) throw Failure(kNotPcmOrVarnel);
    ReadField(ar, h.channels);
    ReadField(ar, h.sampleRate);
    ReadField(ar, h.byteRate);
    ReadField(ar, h.blockAlign);
    ReadField(ar, h.bitsPerSample);
    // A "fmt " chunk shorter than 16 bytes makes this a skip of nearly 4 GiB, which runs
    // into the end of the file.
    ar.skip(static_cast<std::uint32_t>(fmtSize - 16u));
    h.fmtSize = 16;

    ReadField(ar, h.dataId);
    p += 4;
    while (!IdIs(h.dataId, "data") && !IdIs(h.dataId, "xxxx") && p < riffSize) {
        SkipChunk(ar, p);
        ReadField(ar, h.dataId);
        p += 4;
    }
    if (p >= riffSize) throw Failure(kNoData);
    ReadField(ar, h.dataSize);
}

std::string Number(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "%u", value);
    return text;
}

// Every operation on a PCM record addresses its samples as one or two interleaved
// channels of 8 or 16 bits; any other layout would have them read past the samples.
void CheckPcmLayout(const WaveHeader& h) {
    if (h.formatTag == WAVE_FORMAT_VARNEL)
        throw Failure("Damaged tree document: its payload chunk is \"data\" instead of \"xxxx\".");
    if (h.channels != 1 && h.channels != 2)
        throw Failure("Not 1 or 2 channels in Wav File! (" + Number(h.channels) + " channels)");
    if (h.bitsPerSample != 8 && h.bitsPerSample != 16)
        throw Failure("Not 8 or 16 bits per sample in Wav File! (" + Number(h.bitsPerSample) + " bits)");
}

void ReadPcmPayload(Archive& ar, WavContent& c) {
    const std::uint32_t dataSize = c.header.dataSize;
    if (std::uint64_t{dataSize} + kHeaderSize > kLargestBlock) throw Failure(kBadReallocation);
    if (dataSize > ar.remaining()) throw Failure(kDataIncomplete);
    SetPcmDataSize(c.header, dataSize);
    c.buffer = HeapBlock::allocate(dataSize + kHeaderSize, kBadReallocation);
    std::memcpy(c.buffer.data(), &c.header, kHeaderSize);
    if (ar.read(PayloadOf(c.buffer.data()), dataSize) < dataSize) throw Failure(kDataIncomplete);
    CheckPcmLayout(c.header);
}

void ReadTreePayload(Archive& ar, WavContent& c) {
    if (ar.read(&c.head, sizeof c.head) < sizeof c.head) throw Failure(kTreeHeadIncomplete);
    if (!IdIs(c.head.treeId, "TREE")) throw Failure(kNotTreeChunk);
    const std::uint32_t dataSize = c.head.dataSize;
    c.header.riffSize = dataSize + 80u;
    if (std::uint64_t{dataSize} + kTreeHeadersSize > kLargestBlock) throw Failure(kBadReallocation);
    if (dataSize > ar.remaining()) throw Failure(kTreeDataIncomplete);
    c.buffer = HeapBlock::allocate(dataSize + kTreeHeadersSize, kBadReallocation);
    std::memcpy(c.buffer.data(), &c.header, kHeaderSize);
    std::memcpy(PayloadOf(c.buffer.data()), &c.head, sizeof c.head);
    std::uint8_t* payload = c.buffer.data() + kTreeHeadersSize;
    if (ar.read(payload, dataSize) < dataSize) throw Failure(kTreeDataIncomplete);
    if (auto problem = TreeLayoutProblem(c.header, c.head, payload, dataSize)) throw Failure(*problem);
    c.tree = true;
}

void WriteBlock(Archive& ar, const HeapBlock& buffer, std::uint64_t bytes) {
    if (bytes > buffer.size()) throw Failure(kSaveFailed);
    ar.write(buffer.data(), static_cast<std::size_t>(bytes));
}

}  // namespace

void CVarnel::Serialize(Archive& ar) {
    if (ar.isStoring()) {
        // A record read from a file whose PCM format tag came with an "xxxx" chunk holds
        // a tree layout; it is written back as it was read.
        const bool tree = wavHeader.formatTag == WAVE_FORMAT_VARNEL ||
                          (wavHeader.formatTag == WAVE_FORMAT_PCM && IdIs(wavHeader.dataId, "xxxx"));
        // The RIFF size field and the reader's 32-bit block size bound every document.
        const std::uint64_t payload = tree ? treeHead.dataSize : wavHeader.dataSize;
        if ((tree || wavHeader.formatTag == WAVE_FORMAT_PCM) &&
            payload + (tree ? kTreeHeadersSize : kHeaderSize) > kLargestBlock)
            throw Failure(kSaveFailed, Failure::Kind::Fatal, kDocumentTooLarge);
        if (tree) {
            if (pBuffer.size() < kTreeHeadersSize) throw Failure(kSaveFailed);
            const std::uint32_t riffSize = treeHead.dataSize + 80u;
            std::memcpy(pBuffer.data() + 4, &riffSize, 4);
            WriteBlock(ar, pBuffer, std::uint64_t{treeHead.dataSize} + kTreeHeadersSize);
        } else if (wavHeader.formatTag == WAVE_FORMAT_PCM) {
            WriteBlock(ar, pBuffer, std::uint64_t{wavHeader.dataSize} + kHeaderSize);
        }
        // Any other format tag is an empty new record: the file stays empty.
        return;
    }

    WavContent content;
    ReadField(ar, content.header.riffId);
    if (!IdIs(content.header.riffId, "RIFF")) {
        const std::uint16_t channel = readModes ? readModes->eegChannel : 0;
        if (channel == 0) throw Failure(kNotRiff);
        // The EEG import finds the 4 bytes already read in wavHeader.riffId: they are
        // the beginning of the recording's name field. It takes the file length from
        // the archive itself.
        std::memcpy(wavHeader.riffId, content.header.riffId, 4);
        readModes->eegChannel = 0;
        ReadEegChannel(ar, channel);
        return;
    }

    ReadHeader(ar, content.header);
    if (IdIs(content.header.dataId, "data"))
        ReadPcmPayload(ar, content);
    else
        ReadTreePayload(ar, content);

    wavHeader = content.header;
    if (content.tree) treeHead = content.head;
    pBuffer = std::move(content.buffer);
    SetViews();
    if (!content.tree && readModes && readModes->addChannelMode != 0) MergeAddedChannel();
}
