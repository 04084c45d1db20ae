#pragma once
// The tree of one channel as the complete walk builds it: its nodes, and the segments
// of the current extremum list in positional order.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/TreeFormat.h"
#include "platform/HeapBlock.h"

namespace varnel {

// The extrema of one smoothing, kept while the walk needs them; indices run round.
struct ScaleList {
    double scale = 0;
    std::vector<ExtremumRec> recs;
    std::uint32_t count() const { return static_cast<std::uint32_t>(recs.size()); }
    const ExtremumRec& operator[](std::uint64_t i) const { return recs[i % recs.size()]; }
};

// Listed segment i runs from list[m + i] to list[m + i + 1] for the walk's m. Nodes
// are appended in the order the splits happen, three at a time; the roots come first.
class GrowingTree {
public:
    // The roots: the segments of the coarsest list.
    GrowingTree(const ScaleList& top, std::uint32_t length);

    std::uint32_t listed() const { return static_cast<std::uint32_t>(listed_.size()); }
    std::uint32_t roots() const { return roots_; }

    // Listed segment sidx splits at the new pair (e1, e2) into the segments X-e1,
    // e1-e2 and e2-Y, which come into being at scale s.
    void split(std::uint32_t sidx, const ExtremumRec& X, const ExtremumRec& e1, const ExtremumRec& e2,
               const ExtremumRec& Y, double s);
    // The fine end of every listed segment at the list's scale.
    void fineEnds(const ScaleList& list, std::uint32_t m);
    // Listed segment t becomes segment 0 (the walk's m moves on by t).
    void rotate(std::uint32_t t);
    // Forgets the pair between listed segments 0, 1 and 2, which a finer list has
    // lost: when the pair came with one split, or is a new extremum of a split with
    // the end of that split's segment next to it, that split is undone; when the three
    // segments are roots, they become one. Returns the listed segment (0, or -1 for
    // the last) that is segment 0 afterwards, or kNotForgotten, changing nothing.
    static constexpr int kNotForgotten = 1;
    int forgetPair();
    // When the pair between listed segments 0, 1 and 2 cannot be forgotten so: the
    // lowest node whose segments hold all three forgets every split below it and
    // stands in their place as one listed segment; when they lie under different
    // roots, three neighbouring roots holding them do so and become one. Returns the
    // listed segments replaced, the first counted from segment 0 round the list
    // (listed segment 0 is the node afterwards); nothing, changing nothing, when only
    // two roots would be left or the node would stand for every listed segment.
    struct Run {
        std::uint32_t first, count;
    };
    std::optional<Run> collapse();

    // The node array, without the nodes forgotten.
    HeapBlock take() const;

private:
    void append(const ExtremumRec& X, const ExtremumRec& Y, double s, std::int32_t parent);
    bool undoSplit(std::uint32_t first);
    void mergeRoots(std::uint32_t x, std::uint32_t y, std::uint32_t z);
    // Forgets every node below n, marking them in `below`.
    void forgetBelow(std::uint32_t n, std::vector<bool>& below);

    std::uint32_t length_;
    std::uint32_t roots_;
    std::vector<TreeNode> nodes_;
    std::vector<std::int32_t> parents_;  // -1 for a root
    std::vector<bool> forgotten_;
    std::vector<std::uint32_t> listed_;
};

}  // namespace varnel
