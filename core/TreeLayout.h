#pragma once
// The check every tree document passes before a record takes it as its content (when
// a file is read and when a result is adopted): the arrays that the head describes
// must lie within the payload, and every index stored in them must stay inside its
// array, so that drawing, the status line and the level extraction never read
// outside the buffer.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/TreeFormat.h"
#include "core/WaveHeader.h"

namespace varnel {

// Returns a description of the first fault ("Damaged tree document: ..."), or nothing
// when the head, the header image and the payload agree. `payload` holds
// `payloadBytes` bytes (the bytes after the 88 bytes of headers).
std::optional<std::string> TreeLayoutProblem(const WaveHeader& header, const TreeHead& head,
                                             const std::uint8_t* payload, std::size_t payloadBytes);

// Nodes in channel c's node array of a full tree: (3 x N - T) / 2, or nothing when
// T exceeds 3 x N or 3 x N does not fit in 32 bits.
std::optional<std::uint64_t> FullTreeNodeCount(std::uint32_t extrema, std::uint32_t top);

}  // namespace varnel
