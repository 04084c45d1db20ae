#pragma once
// Matching the extrema of two neighbouring scales of the complete full tree: every
// extremum of the coarser list A is paired with one of the finer list B, keeping the
// cyclic order and the kinds (maximum with maximum), so that the extrema of B left
// over fall between the pairs in groups of new maximum-minimum pairs. Of all such
// alignments the one that moves the extrema least (sum of cyclic displacements) is
// chosen; ties are reported, and decided the same way every time. With d new pairs,
// A's first extremum goes to the one of its kind in B nearest to it or to one up to d
// of its kind away on either side.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/TreeFormat.h"

namespace varnel {

struct Alignment {
    std::vector<std::uint32_t> match;  // match[i]: the index in B of A[i]
    std::uint64_t cost = 0;            // sum of the cyclic displacements
    bool unique = true;                // no other alignment moves the extrema as little
    std::uint32_t largestShift = 0;    // the largest displacement of one extremum
};

// Both lists alternate (as the extremum counter lists them) and are in position order
// around a cycle of `length` samples. Nothing when no alignment exists: A has fewer
// than two extrema, B has fewer than A, or the counts differ by an odd number.
std::optional<Alignment> AlignCyclic(const ExtremumRec* A, std::uint32_t a, const ExtremumRec* B, std::uint32_t b,
                                     std::uint32_t length);

}  // namespace varnel
