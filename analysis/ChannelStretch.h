#pragma once
// The one-channel work buffer of the full tree and the full histogram: the source's
// header image set to one channel (data size bits x length / 8, RIFF size that plus
// 36), followed by the length doubles of one channel of the analysed stretch.
#include <cstdint>

#include "platform/HeapBlock.h"

class CVarnel;

namespace varnel {

// channel: 1 for the first, 2 for the second.
HeapBlock ChannelStretch(CVarnel& record, std::uint16_t channel, std::uint32_t first, std::uint32_t length,
                         std::uint32_t interval);

}  // namespace varnel
