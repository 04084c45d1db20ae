#pragma once
// Records built by hand for the drawing tests: PCM signals and tree documents whose
// pictures are known pixel by pixel.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/TreeFormat.h"
#include "core/Varnel.h"
#include "core/WaveHeader.h"
#include "platform/headless/RasterSurface.h"

namespace drawtest {

inline varnel::WaveHeader Header(std::uint16_t tag, std::uint16_t channels, std::uint16_t bits, std::uint32_t dataSize) {
    varnel::WaveHeader h{};
    varnel::SetId(h.riffId, "RIFF");
    varnel::SetId(h.waveId, "WAVE");
    varnel::SetId(h.fmtId, "fmt ");
    varnel::SetId(h.dataId, "data");
    h.fmtSize = 16;
    h.formatTag = tag;
    h.channels = channels;
    h.bitsPerSample = bits;
    h.sampleRate = 11025;
    h.blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    h.byteRate = h.sampleRate * h.blockAlign;
    h.dataSize = dataSize;
    h.riffSize = dataSize + 36;
    return h;
}

// A PCM record holding the payload bytes; the header may claim another data size.
inline void FillPcm(CVarnel& record, std::uint16_t channels, std::uint16_t bits, const std::vector<std::uint8_t>& payload,
                    std::uint32_t claimedDataSize) {
    record.wavHeader = Header(varnel::WAVE_FORMAT_PCM, channels, bits, claimedDataSize);
    record.pBuffer = varnel::HeapBlock::allocate(varnel::kHeaderSize + payload.size(), "test");
    std::memcpy(record.pBuffer.data(), &record.wavHeader, varnel::kHeaderSize);
    if (!payload.empty()) std::memcpy(record.pBuffer.data() + varnel::kHeaderSize, payload.data(), payload.size());
    record.SetViews();
}

inline void FillPcm8(CVarnel& record, std::uint16_t channels, const std::vector<std::uint8_t>& samples) {
    FillPcm(record, channels, 8, samples, static_cast<std::uint32_t>(samples.size()));
}

inline void FillPcm16(CVarnel& record, std::uint16_t channels, const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    FillPcm(record, channels, 16, bytes, static_cast<std::uint32_t>(bytes.size()));
}

// A tree document with the given head and payload (the head's dataSize is set here).
inline void FillTree(CVarnel& record, std::uint16_t channels, varnel::TreeHead head, const std::vector<std::uint8_t>& payload) {
    record.wavHeader = Header(varnel::WAVE_FORMAT_VARNEL, channels, 16, 0);
    varnel::SetId(record.wavHeader.dataId, "xxxx");
    varnel::SetId(head.treeId, "TREE");
    varnel::SetId(head.dataId, "data");
    head.chunkSize = 28;
    head.dataSize = static_cast<std::uint32_t>(payload.size());
    record.treeHead = head;
    record.pBuffer = varnel::HeapBlock::allocate(varnel::kTreeHeadersSize + payload.size(), "test");
    std::memcpy(record.pBuffer.data(), &record.wavHeader, varnel::kHeaderSize);
    std::memcpy(record.pBuffer.data() + varnel::kHeaderSize, &record.treeHead, sizeof head);
    if (!payload.empty()) std::memcpy(record.pBuffer.data() + varnel::kTreeHeadersSize, payload.data(), payload.size());
    record.SetViews();
}

// A mono maxima tree (kind 0) or skeleton (kind 1): level l holds the records of
// levelsRecs[l]; each record is {pos, mid}.
struct Rec {
    std::uint32_t pos, mid;
};
inline void FillLevels(CVarnel& record, std::uint16_t kind, std::uint32_t extent,
                       const std::vector<std::vector<Rec>>& levelRecs) {
    varnel::TreeHead head{};
    head.kind = kind;
    head.extent = extent;
    head.levels = static_cast<std::uint32_t>(levelRecs.size());
    std::vector<std::uint8_t> payload(levelRecs.size() * 4);
    std::uint32_t count = 0;
    std::vector<std::uint8_t> recs;
    for (std::size_t l = 0; l < levelRecs.size(); ++l) {
        varnel::StoreU32(payload.data(), l, count);
        for (const Rec& r : levelRecs[l]) {
            varnel::TreeRec tr{r.pos, r.mid, 0.0};
            recs.resize(recs.size() + 16);
            varnel::StoreRec(recs.data(), count, tr);
            ++count;
        }
    }
    head.count1 = count;
    payload.insert(payload.end(), recs.begin(), recs.end());
    FillTree(record, 1, head, payload);
}

struct Segment {
    double scaleCoarse, scaleFine;
    std::uint32_t mid2Coarse, mid2Fine;
};
// A mono full tree (kind 2) of the given nodes (count1, top1 chosen so that
// (3 count1 - top1) / 2 is the node count).
inline void FillFullTree(CVarnel& record, std::uint32_t extent, const std::vector<Segment>& segments) {
    varnel::TreeHead head{};
    head.kind = varnel::TREE_FULL;
    head.extent = extent;
    const std::uint32_t nodes = static_cast<std::uint32_t>(segments.size());
    head.count1 = nodes;               // m = 3 * count1 - top1 = 2 * nodes
    head.top1 = nodes;
    std::vector<std::uint8_t> payload(nodes * sizeof(varnel::TreeNode) + sizeof(varnel::TreeNode));
    for (std::uint32_t j = 0; j < nodes; ++j) {
        varnel::TreeNode node{};
        node.scaleCoarse = segments[j].scaleCoarse;
        node.scaleFine = segments[j].scaleFine;
        node.mid2Coarse = segments[j].mid2Coarse;
        node.mid2Fine = segments[j].mid2Fine;
        varnel::StoreNode(payload.data(), j, node);
    }
    FillTree(record, 1, head, payload);
}

// The black pixels of a surface, as (x, y) pairs in row order.
inline std::vector<std::pair<int, int>> BlackPixels(const varnel::Surface& surface, int width, int height) {
    std::vector<std::pair<int, int>> black;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (surface.pixel(x, y) == varnel::Rgb{}) black.emplace_back(x, y);
    return black;
}

inline std::vector<std::pair<int, int>> Render(CVarnel& record, int width, int height) {
    varnel::RasterSurface surface(width, height);
    record.Draw(surface, 0, 0, width, height);
    return BlackPixels(surface, width, height);
}

}  // namespace drawtest
