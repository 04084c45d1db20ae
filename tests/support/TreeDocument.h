#pragma once
// Tree documents for the tests, built by hand (heads come from varnel::MakeTreeHead): a
// document in memory as an analysis leaves it for adoption (header image with the tree format tag and an
// empty "xxxx" chunk, then the head and the payload).
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/TreeFormat.h"
#include "core/WaveHeader.h"
#include "platform/HeapBlock.h"
#include "support/SignalFixtures.h"

namespace testfx {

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
