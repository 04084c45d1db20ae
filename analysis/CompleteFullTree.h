#pragma once
// Complete Full Tree: the full tree's genealogy of segments for every stretch whose
// channels have two or more extrema. Each channel first runs the full tree's own
// walk; where that one completes, its nodes are taken unchanged. Where it stops, the
// complete walk (CompleteWalk.h) builds the channel's tree from the same bracket
// search, with as many roots as the widest smoothing leaves extrema. The result is a
// tree document of kind 2: `top1` and `top2` hold the root counts, `count1` and
// `count2` the extremum counts at the finest scale.
#include <cstdint>

#include "platform/HeapBlock.h"

class CVarnel;

namespace varnel {

// The tree document of the stretch of `length` samples from `first` on, `interval`
// apart; empty after a refusal whose message has been shown.
HeapBlock CompleteFullTreeResult(CVarnel& record, std::uint32_t first, std::uint32_t length, std::uint32_t interval,
                                 bool showProgress);
// The same kept as the record's result (pvdData).
void CompleteFullTree(CVarnel& record, std::uint32_t first, std::uint32_t length, std::uint32_t interval,
                      bool showProgress);

}  // namespace varnel
