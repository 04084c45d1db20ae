#pragma once
// Matching the extrema of two neighbouring scales of the full tree. Both lists are in
// position order around the cyclic stretch of `length` samples; every index into a
// list is taken modulo its count.
#include <cstdint>

#include "core/TreeFormat.h"
#include "platform/Failure.h"

namespace varnel {

inline constexpr const char* kCyclingMismatch = "Cycling Extrema mismatch; seek error!";

// A condition of the full tree's walk itself (the lists of two ranges that cannot be
// matched, a tree that cannot hold them), as opposed to a failed allocation.
class WalkFailure : public Failure {
public:
    using Failure::Failure;
};

// The index in B (b entries) of the extremum that corresponds to A[i] (A has a
// entries), searching from B[j]. The result is of the same kind (maximum or minimum)
// as the starting candidate of the branch taken.
std::uint32_t MatchExtremum(const ExtremumRec* A, std::uint32_t a, const ExtremumRec* B, std::uint32_t b,
                            std::uint32_t length, std::uint32_t i, std::uint32_t j);

// Walks on from the match (A[p], B[q]) of a coarser list A and a finer list B to the
// first extremum of B without a partner in A: r is its index, lenbifur the number of
// new maximum-minimum pairs there; p and q move to the next matched pair. A walk that
// goes once round A without finding one throws WalkFailure(kCyclingMismatch).
void SeekBifurcation(const ExtremumRec* A, std::uint32_t a, const ExtremumRec* B, std::uint32_t b,
                     std::uint32_t length, std::uint32_t& p, std::uint32_t& q, std::uint32_t& r,
                     std::uint32_t& lenbifur);

}  // namespace varnel
