#pragma once
// The parts the full tree and the complete full tree share around their walks: the
// reference stretch of one channel, and the tree document made of the channels' node
// arrays.
#include <cstdint>
#include <vector>

#include "platform/HeapBlock.h"

class CVarnel;

namespace varnel {

// Channel c of the stretch, smoothed at the finest level, in `reference`: its number
// of extrema N, or 0 after showing the refusal when N is below 2 or odd.
std::uint32_t ReferenceStretch(CVarnel& record, std::uint16_t c, std::uint32_t first, std::uint32_t length,
                               std::uint32_t interval, HeapBlock& reference);

// The kind 2 tree document of the node arrays (one per channel, released here), with
// `extrema` and `tops` the finest and coarsest extremum counts of each channel; shows
// the node count first.
HeapBlock FullTreeDocument(CVarnel& record, std::vector<HeapBlock>& nodeArrays, const std::uint32_t extrema[2],
                           const std::uint32_t tops[2], std::uint32_t length);

}  // namespace varnel
