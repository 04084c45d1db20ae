// The status line of a document window. For a PCM signal the extrema are counted
// from the samples (once per change of them, through StatusLineCache); for a tree
// document the counts come from its head and level tables. The format tag is the one of the signal buffer (0 while it is empty);
// channels, bits, data size and rate come from the record's header image.
#include "analysis/StatusText.h"

#include <cstdio>
#include <cstring>

#include "core/TreeFormat.h"
#include "core/Varnel.h"
#include "core/WaveHeader.h"

namespace varnel {

namespace {

using Counts = ExtremumCounts;

// Records of level 0 of one channel: entry 1 minus entry 0 of its level table, or the
// channel's record count minus entry 0 when there is a single level.
std::uint32_t LevelZeroRecords(const std::uint8_t* table, std::uint32_t levels, std::uint32_t records) {
    std::uint32_t first = LoadU32(table, 0);
    return (levels == 1 ? records : LoadU32(table, 1)) - first;
}

Counts TreeCounts(const CVarnel& record) {
    Counts counts;
    const HeapBlock& buffer = record.pBuffer;
    if (buffer.size() < kTreeHeadersSize) return counts;
    TreeHead head;
    std::memcpy(&head, PayloadOf(buffer.data()), sizeof head);
    const std::uint8_t* payload = buffer.data() + kTreeHeadersSize;
    const std::uint64_t payloadBytes = buffer.size() - kTreeHeadersSize;
    const std::uint16_t channels = record.wavHeader.channels;
    switch (head.kind) {
        case TREE_MAXIMA:
        case TREE_SKELETON: {
            // Both level tables must be present; a document read or adopted has passed
            // the layout check, this guards the two entries read here all the same.
            if (head.levels == 0 || std::uint64_t{channels} * head.levels * 4 > payloadBytes) break;
            counts.m1 = LevelZeroRecords(payload, head.levels, head.count1);
            if (channels == 2) counts.m2 = LevelZeroRecords(payload + std::uint64_t{head.levels} * 4, head.levels, head.count2);
            break;
        }
        case TREE_FULL:
            counts.m1 = head.count1;
            counts.m2 = head.count2;
            break;
        default:
            break;
    }
    return counts;
}

}  // namespace

ExtremumCounts StatusCounts(CVarnel& record) {
    const HeapBlock& buffer = record.pBuffer;
    std::uint16_t tag = 0;
    if (buffer.size() >= kHeaderSize) tag = HeaderOf(buffer.data())->formatTag;
    Counts counts;
    if (tag == WAVE_FORMAT_PCM)
        record.CountMaxPcm(buffer.data(), &counts.m1, &counts.m2);
    else if (tag == WAVE_FORMAT_VARNEL)
        counts = TreeCounts(record);
    return counts;
}

std::string StatusLineText(CVarnel& record) { return StatusLineText(record, StatusCounts(record)); }

std::string StatusLineText(const CVarnel& record, const ExtremumCounts& counts) {
    const WaveHeader& h = record.wavHeader;

    // (D / C) x 8 / B, in 64 bits so that signals beyond 512 MiB are counted right.
    std::uint64_t samples = 0;
    if (h.channels != 0 && h.bitsPerSample != 0)
        samples = std::uint64_t{h.dataSize} / h.channels * 8 / h.bitsPerSample;

    char text[160];
    if (h.channels == 1)
        std::snprintf(text, sizeof text, "Samples:%llu Chan:%u Bits:%u Freq:%u Maximums:%u",
                      static_cast<unsigned long long>(samples), unsigned{h.channels}, unsigned{h.bitsPerSample},
                      h.sampleRate, counts.m1);
    else
        std::snprintf(text, sizeof text, "Samples:%llu Chan:%u Bits:%u Freq:%u Max1:%u Max2:%u",
                      static_cast<unsigned long long>(samples), unsigned{h.channels}, unsigned{h.bitsPerSample},
                      h.sampleRate, counts.m1, counts.m2);
    return text;
}

std::string StatusLineCache::text(CVarnel& record, std::uint64_t generation) {
    const void* data = record.pBuffer.data();
    const std::size_t size = record.pBuffer.size();
    if (!valid_ || generation != generation_ || data != data_ || size != size_) {
        counts_ = StatusCounts(record);
        valid_ = true;
        generation_ = generation;
        data_ = data;
        size_ = size;
    }
    return StatusLineText(record, counts_);
}

}  // namespace varnel
