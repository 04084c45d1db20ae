#pragma once
// The walk of the complete full tree: the tree of one channel's segments from the
// widest smoothing to the finest, for any reference with two or more extrema.
//
// It takes the extremum lists at the scale values the bracket search fixed, coarse to
// fine. The segments of the coarsest list are the roots (as many as it has extrema:
// the widest smoothing of the scale axis may leave more than two). Each step to the
// next finer list aligns the two lists (CyclicAlignment.h); a step is taken when its
// alignment is unambiguous: one best alignment, at most one new maximum-minimum pair,
// no extremum moving as far as half the way to a neighbour, and the finer list
// holding every extremum of the coarser. Otherwise the scale between the two is
// refined by a further smoothing at the midpoint, step by step, until the midpoint
// can no longer be told apart from an end in double precision or the refinements
// between the two neighbouring scale values of the search reach their bound
// (kRefinementsPerPair for every pair gained or lost between them, and as many
// more). A step that is still ambiguous then is taken as its best alignment says; new
// pairs that share one segment split it in positional order at the same scale value.
// Every pass of the walk either adds a refinement, takes a list off the stack or
// forgets a pair of the current list, so the walk ends after at most a bounded
// number of smoothings.
//
// Smoothing a sampled cycle is not perfectly causal: near the widest smoothing above
// all, whose kernel is cut off at half the cycle, a slightly coarser scale can show a
// pair that a finer one lacks. A step that still loses extrema at the finest scale
// step has no tree form (segments only split as the scale falls). When the lost pair
// made one split, the tree forgets that split (its three segments were a passing
// wrinkle of the smoothing), and when it lay between three roots, they become one.
// Otherwise the lowest node holding the pair's three segments forgets every split
// below it and splits again at the finer list; under different roots, three
// neighbouring roots become one so. Only when two roots would be left does the walk
// begin again from the finer list: the tree then keeps the part of the scale axis
// below it.
#include <cstdint>
#include <vector>

#include "analysis/Bisection.h"
#include "platform/HeapBlock.h"

namespace varnel {

inline constexpr std::uint64_t kRefinementsPerPair = 1024;

inline constexpr const char* kNoRoots = "Complete Full Tree: no smoothing of the stretch has two extrema.";

struct ChannelTree {
    HeapBlock nodes;          // the node array
    std::uint32_t leaves = 0;  // extrema at the finest scale
    std::uint32_t roots = 0;   // extrema at the coarsest scale
    std::uint32_t refinements = 0;  // smoothings added between the search's scale values
    std::uint32_t forgotten = 0;    // pairs forgotten when a finer list lost them
    std::uint32_t restarts = 0;     // walks begun again below a step that lost extrema
};

// The scale values of the search's brackets (both ends of every observed range), each
// once, from the coarsest down.
std::vector<double> BracketScales(const double* mas1, const double* mas2, std::uint32_t half);

// Walks over the lists of `probes` (none waiting) at `scales`, adding refinements.
// Its own conditions throw WalkFailure.
ChannelTree CompleteWalk(ScaleProbes& probes, const std::vector<double>& scales, std::uint32_t length);

}  // namespace varnel
