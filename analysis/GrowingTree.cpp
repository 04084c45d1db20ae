#include "analysis/GrowingTree.h"

#include <algorithm>
#include <limits>

#include "analysis/FullTreeWalk.h"

namespace varnel {

GrowingTree::GrowingTree(const ScaleList& top, std::uint32_t length) : length_(length), roots_(top.count()) {
    for (std::uint32_t i = 0; i < top.count(); ++i) {
        append(top[i], top[std::uint64_t{i} + 1], top.scale, -1);
        listed_.push_back(i);
    }
}

void GrowingTree::append(const ExtremumRec& X, const ExtremumRec& Y, double s, std::int32_t parent) {
    TreeNode node{};
    const SegmentEnd end = EndOf(X, Y, s, length_);
    SetCoarse(node, end);
    SetFine(node, end);
    node.child[0] = node.child[1] = node.child[2] = -1;
    nodes_.push_back(node);
    parents_.push_back(parent);
    forgotten_.push_back(false);
}

void GrowingTree::split(std::uint32_t sidx, const ExtremumRec& X, const ExtremumRec& e1, const ExtremumRec& e2,
                        const ExtremumRec& Y, double s) {
    if (nodes_.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) - 3)
        throw WalkFailure(kTreeOverflow);
    const auto first = static_cast<std::int32_t>(nodes_.size());
    const std::uint32_t at = listed_[sidx];
    TreeNode& parent = nodes_[at];
    for (std::int32_t t = 0; t < 3; ++t) parent.child[t] = first + t;
    const std::uint64_t L = length_;
    parent.splitValue = (e1.ampl + e2.ampl) / 2;
    parent.splitMid2 =
        static_cast<std::uint32_t>((2 * std::uint64_t{e1.pos} + (std::uint64_t{e2.pos} + L - e1.pos) % L) % (2 * L));
    const auto p = static_cast<std::int32_t>(at);
    append(X, e1, s, p);
    append(e1, e2, s, p);
    append(e2, Y, s, p);
    const auto f = static_cast<std::uint32_t>(first);
    listed_[sidx] = f;
    listed_.insert(listed_.begin() + sidx + 1, {f + 1, f + 2});
}

void GrowingTree::fineEnds(const ScaleList& list, std::uint32_t m) {
    for (std::uint32_t i = 0; i < listed(); ++i)
        SetFine(nodes_[listed_[i]], EndOf(list[std::uint64_t{m} + i], list[std::uint64_t{m} + i + 1], list.scale, length_));
}

void GrowingTree::rotate(std::uint32_t t) {
    std::rotate(listed_.begin(), listed_.begin() + t % listed(), listed_.end());
}

// Listed segments first, first + 1 and first + 2 are the three children of one split
// (leaves still): the split is undone and its node takes their place.
bool GrowingTree::undoSplit(std::uint32_t first) {
    if (first + 3 > listed()) return false;
    const std::uint32_t x = listed_[first];
    const std::int32_t parent = parents_[x];
    if (parent < 0 || nodes_[static_cast<std::size_t>(parent)].child[0] != static_cast<std::int32_t>(x) ||
        listed_[first + 1] != x + 1 || listed_[first + 2] != x + 2)
        return false;
    TreeNode& p = nodes_[static_cast<std::size_t>(parent)];
    p.child[0] = p.child[1] = p.child[2] = -1;
    p.splitValue = 0;
    p.splitMid2 = 0;
    forgotten_[x] = forgotten_[x + 1] = forgotten_[x + 2] = true;
    listed_[first] = static_cast<std::uint32_t>(parent);
    listed_.erase(listed_.begin() + first + 1, listed_.begin() + first + 3);
    return true;
}

int GrowingTree::forgetPair() {
    if (listed() < 3) return kNotForgotten;
    const std::uint32_t x = listed_[0], y = listed_[1], z = listed_[2];
    // The pair came with one split, or is one new extremum of a split and the end of
    // that split's segment next to it (the other new extremum then carries that end
    // on): either way the split is undone.
    if (undoSplit(0)) return 0;
    if (undoSplit(1)) return 0;
    if (listed() >= 4) {
        rotate(listed() - 1);
        if (undoSplit(0)) return -1;
        rotate(1);
    }
    if (parents_[x] >= 0 || parents_[y] >= 0 || parents_[z] >= 0 || roots_ < 4) return kNotForgotten;
    // Three roots become one, from x's start to z's end, at the roots' scale.
    TreeNode& r = nodes_[x];
    const TreeNode& last = nodes_[z];
    const std::uint64_t L = length_;
    const std::uint64_t start = ((r.mid2Coarse + 2 * L - r.spanCoarse) % (2 * L)) / 2;
    const std::uint64_t span = std::uint64_t{r.spanCoarse} + nodes_[y].spanCoarse + last.spanCoarse;
    const double from = r.meanCoarse - r.diffCoarse / 2, to = last.meanCoarse + last.diffCoarse / 2;
    r.meanCoarse = (from + to) / 2;
    r.diffCoarse = to - from;
    r.spanCoarse = static_cast<std::uint32_t>(span);
    r.mid2Coarse = static_cast<std::uint32_t>((2 * start + span) % (2 * L));
    roots_ -= 2;
    forgotten_[y] = forgotten_[z] = true;
    listed_.erase(listed_.begin() + 1, listed_.begin() + 3);
    return 0;
}

HeapBlock GrowingTree::take() const {
    std::vector<std::int32_t> index(nodes_.size(), -1);
    std::int32_t kept = 0;
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (!forgotten_[i]) index[i] = kept++;
    HeapBlock block = HeapBlock::allocate(std::uint64_t(kept) * sizeof(TreeNode), "Bad Level1 memory Allocation");
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        if (forgotten_[i]) continue;
        TreeNode node = nodes_[i];
        for (std::int32_t& c : node.child)
            if (c >= 0) c = index[static_cast<std::size_t>(c)];
        StoreNode(block.data(), static_cast<std::uint64_t>(index[i]), node);
    }
    return block;
}

}  // namespace varnel
