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

// Roots x, y and z, next to each other in this order, become root x, from x's start
// to z's end at the roots' scale.
void GrowingTree::mergeRoots(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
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
    mergeRoots(x, y, z);
    listed_.erase(listed_.begin() + 1, listed_.begin() + 3);
    return 0;
}

void GrowingTree::forgetBelow(std::uint32_t n, std::vector<bool>& below) {
    std::vector<std::uint32_t> open{n};
    while (!open.empty()) {
        TreeNode& node = nodes_[open.back()];
        open.pop_back();
        for (std::int32_t& c : node.child) {
            if (c < 0) continue;
            below[static_cast<std::size_t>(c)] = forgotten_[static_cast<std::size_t>(c)] = true;
            open.push_back(static_cast<std::uint32_t>(c));
            c = -1;
        }
        node.splitValue = 0;
        node.splitMid2 = 0;
    }
}

std::optional<GrowingTree::Run> GrowingTree::collapse() {
    const std::uint32_t count = listed();
    if (count < 3) return std::nullopt;
    auto chain = [&](std::uint32_t i) {
        std::vector<std::int32_t> up;
        for (auto at = static_cast<std::int32_t>(i); at >= 0; at = parents_[static_cast<std::size_t>(at)])
            up.push_back(at);
        return up;
    };
    const std::vector<std::int32_t> x = chain(listed_[0]), y = chain(listed_[1]), z = chain(listed_[2]);
    const auto holds = [](const std::vector<std::int32_t>& up, std::int32_t n) {
        return std::find(up.begin(), up.end(), n) != up.end();
    };
    // The nodes whose splits are forgotten: the nearest ancestor of segment 0 that is
    // also one of 1 and of 2; or, when there is none, the three roots from segment 0's
    // on (segment 2's and the one after it when segments 0 to 2 lie under two).
    std::vector<std::uint32_t> tops;
    const auto lowest = std::find_if(x.begin(), x.end(), [&](std::int32_t n) { return holds(y, n) && holds(z, n); });
    if (lowest != x.end()) {
        tops.push_back(static_cast<std::uint32_t>(*lowest));
    } else {
        if (roots_ < 4) return std::nullopt;
        for (const auto* up : {&x, &y, &z})
            if (tops.empty() || tops.back() != static_cast<std::uint32_t>(up->back()))
                tops.push_back(static_cast<std::uint32_t>(up->back()));
    }
    std::vector<bool> below(nodes_.size(), false);
    for (std::uint32_t n : tops) below[n] = true;
    // The listed segments under them run round the list from before segment 0 on.
    auto under = [&](std::uint32_t at) {
        for (auto up = static_cast<std::int32_t>(at); up >= 0; up = parents_[static_cast<std::size_t>(up)])
            if (below[static_cast<std::size_t>(up)]) return true;
        return false;
    };
    std::uint32_t first = 0, run = 3;
    while (run < count && under(listed_[(first + count - 1) % count])) first = (first + count - 1) % count, ++run;
    while (run < count && under(listed_[(first + run) % count])) ++run;
    if (tops.size() == 2) {
        // The root after the second, and its segments.
        if (run == count) return std::nullopt;
        tops.push_back(static_cast<std::uint32_t>(chain(listed_[(first + run) % count]).back()));
        below[tops.back()] = true;
        while (run < count && under(listed_[(first + run) % count])) ++run;
    }
    if (run == count) return std::nullopt;
    for (std::uint32_t n : tops) forgetBelow(n, below);
    if (tops.size() == 3) mergeRoots(tops[0], tops[1], tops[2]);
    rotate(first);
    listed_[0] = tops[0];
    listed_.erase(listed_.begin() + 1, listed_.begin() + run);
    return Run{first, run};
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
