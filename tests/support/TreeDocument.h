#pragma once
// Tree documents for the tests, built by hand: the TREE head, and a document in memory
// as an analysis leaves it for adoption (header image with the tree format tag and an
// empty "xxxx" chunk, then the head and the payload).
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/TreeFormat.h"
#include "core/WaveHeader.h"
#include "platform/HeapBlock.h"
#include "support/SignalFixtures.h"

namespace testfx {

inline varnel::TreeHead TreeHeadOf(std::uint16_t kind, std::uint32_t extent, std::uint32_t levels,
                                   std::uint32_t count1, std::uint32_t count2, std::uint32_t top1,
                                   std::uint32_t top2, std::uint32_t dataSize) {
    varnel::TreeHead h{};
    std::memcpy(h.treeId, "TREE", 4);
    h.chunkSize = 28;
    h.kind = kind;
    h.extent = extent;
    h.levels = levels;
    h.count1 = count1;
    h.count2 = count2;
    h.top1 = top1;
    h.top2 = top2;
    std::memcpy(h.dataId, "data", 4);
    h.dataSize = dataSize;
    return h;
}

inline varnel::HeapBlock TreeDocument(std::uint16_t channels, const varnel::TreeHead& head,
                                      const std::vector<std::uint8_t>& payload) {
    varnel::WaveHeader h = PcmHeader(channels, 16, 0);
    h.formatTag = varnel::WAVE_FORMAT_VARNEL;
    varnel::SetId(h.dataId, "xxxx");
    varnel::HeapBlock block = varnel::HeapBlock::allocate(varnel::kTreeHeadersSize + payload.size(), "test");
    std::memcpy(block.data(), &h, varnel::kHeaderSize);
    std::memcpy(block.data() + varnel::kHeaderSize, &head, sizeof head);
    if (!payload.empty()) std::memcpy(block.data() + varnel::kTreeHeadersSize, payload.data(), payload.size());
    return block;
}

}  // namespace testfx
