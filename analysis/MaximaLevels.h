#pragma once
// The levels of a maxima tree or skeleton: the stretch converted and counted, then
// smoothed at x = l / (L + 1) for every level l on the worker pool, each level's
// TREERECs of every channel handed on in level order on the calling thread, so what
// receives them sees the same records whatever the thread count. The tree document
// (MaximaTree) and the streamed export of the records are the two receivers.
#include <cstdint>

#include "core/TreeFormat.h"
#include "core/WaveHeader.h"
#include "platform/HeapBlock.h"

class CVarnel;

namespace varnel {

class ProgressBar;

inline constexpr const char* kMaximaMoreExtrema =
    "A smoothing level has more extrema than the unsmoothed stretch: the tree cannot hold them.";

class MaximaLevelSink {
public:
    virtual ~MaximaLevelSink() = default;
    // Before the first level: the header image of the converted stretch and the
    // extremum count of every channel of the unsmoothed stretch (0 for a missing one).
    virtual void begin(const WaveHeader& stretch, const std::uint32_t extrema[2]) = 0;
    // Level l of channel c (0 or 1): its n records, in order of position.
    virtual void level(std::uint32_t l, int c, const std::uint8_t* records, std::uint32_t n) = 0;
};

// Runs the levels of the stretch (first, length, interval, checked by the caller) at
// L levels, stepping `bar` (when given) once per level. Throws Failure for a level
// with more extrema than the unsmoothed stretch.
void RunMaximaLevels(CVarnel& record, std::uint32_t first, std::uint32_t length, std::uint32_t interval,
                     std::uint32_t L, ProgressBar* bar, MaximaLevelSink& sink);

// The most bytes a tree document can hold, its headers included.
inline constexpr std::uint64_t kTreeDocumentLimit = 0xFFFFFFFFull;

// The kind 0 or 1 tree document of the stretch (MaximaTree's result, with its two
// messages), its record area grown as the levels come in. Throws Failure, naming the
// sizes, as soon as the document would pass `limit` bytes.
HeapBlock MaximaTreeDocument(CVarnel& record, std::uint32_t first, std::uint32_t length, std::uint32_t interval,
                             std::uint32_t L, std::uint16_t kind, ProgressBar* bar,
                             std::uint64_t limit = kTreeDocumentLimit);

}  // namespace varnel
