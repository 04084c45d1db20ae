#pragma once
// The walk of the full tree: from the coarsest range of the bracket search to the
// finest, it matches the extrema of neighbouring ranges and splits one segment into
// three at every new maximum-minimum pair, building one channel's TREENODE array.
// Also the pieces the complete full tree shares with it: the walk's extremum lists,
// the ends of a segment, and the failure type of the walk's own conditions.
#include <cstdint>
#include <functional>
#include <vector>

#include "analysis/MatchExtremum.h"
#include "core/TreeFormat.h"
#include "platform/Failure.h"
#include "platform/HeapBlock.h"

namespace varnel {

inline constexpr const char* kOddExtrema = "The stretch has an odd number of extrema: its segments cannot form a tree.";
inline constexpr const char* kMoreExtrema =
    "A smoothing has more extrema than the finest level of the stretch: the tree cannot hold them.";
inline constexpr const char* kTreeOverflow = "The walk made more segments than the tree can hold.";

// An extremum list of the walk: a smoothing's records, read where the probes left
// them, holding no more than the N extrema of the finest level.
class ExtremumList {
public:
    explicit ExtremumList(std::uint32_t capacity) : capacity_(capacity) {}
    void assign(const ExtremumRec* records, std::uint32_t count) {
        if (count > capacity_) throw WalkFailure(kMoreExtrema);
        records_ = records;
        count_ = count;
    }
    const ExtremumRec* data() const { return records_; }
    const ExtremumRec& operator[](std::uint64_t i) const {
        while (i >= count_) i -= count_;  // indices run at most a few laps past the end
        return records_[i];
    }
    std::uint32_t count() const { return count_; }

private:
    std::uint32_t capacity_;
    std::uint32_t count_ = 0;
    const ExtremumRec* records_ = nullptr;
};

struct SegmentEnd {
    double scale, mean, diff;
    std::uint32_t mid2, span;
};

// The end of the segment from X to Y at scale s.
SegmentEnd EndOf(const ExtremumRec& X, const ExtremumRec& Y, double s, std::uint32_t length);
void SetCoarse(TreeNode& node, const SegmentEnd& end);
void SetFine(TreeNode& node, const SegmentEnd& end);

// The scale values at which the walk takes its lists, in the order it takes them:
// both ends of the coarsest range, then for every finer range that the search
// observed its coarse end (R) and its fine end (Q).
std::vector<double> WalkScales(const double* mas1, const double* mas2, std::uint32_t half);

// Fills `list` with the extrema at the walk's next scale value.
using TakeList = std::function<void(ExtremumList& list)>;

// The walk of one channel whose reference has N extrema, over the brackets mas1 and
// mas2 (half entries each): the channel's node array, (3 x N - 2) / 2 nodes. With
// `showCounts`, a finer range without more extrema first shows both counts. Its own
// conditions throw WalkFailure.
HeapBlock LiteralWalk(std::uint32_t N, const double* mas1, const double* mas2, std::uint32_t half,
                      std::uint32_t length, const TakeList& take, bool showCounts);

}  // namespace varnel
