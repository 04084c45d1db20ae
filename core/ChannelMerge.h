#pragma once
// Adding an opened mono file as a channel of the active mono signal happens inside the
// read of that file (CVarnel::MergeAddedChannel). The document that opened the file
// learns from this counter whether its read ended in a merge: a merged document no
// longer equals its file and is marked modified.
#include <cstdint>

namespace varnel {

// Number of merges completed since the program started.
std::uint32_t CompletedChannelMerges();

}  // namespace varnel
