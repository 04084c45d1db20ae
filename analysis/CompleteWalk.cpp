#include "analysis/CompleteWalk.h"

#include <algorithm>
#include <deque>
#include <limits>

#include "analysis/CyclicAlignment.h"
#include "analysis/FullTreeWalk.h"

namespace varnel {

namespace {

// The extrema of one smoothing, kept while the walk needs them.
struct ScaleList {
    double scale = 0;
    std::vector<ExtremumRec> recs;
    std::uint32_t count() const { return static_cast<std::uint32_t>(recs.size()); }
    const ExtremumRec& operator[](std::uint64_t i) const { return recs[i % recs.size()]; }
};

// The smoothings the walk asks for: those at the search's scale values, in order,
// running ahead on the probes, and refinements in between, which are run at once.
// The lists of the scale values that had already been added when a refinement is
// asked for are taken first and kept until their turn.
class ListSource {
public:
    ListSource(ScaleProbes& probes, const std::vector<double>& scales)
        : probes_(probes), scales_(scales), ahead_(std::max<std::size_t>(1, std::min<std::size_t>(16, probes.capacity() - 1))) {
        topUp();
    }

    bool next(ScaleList& list) {
        if (handed_ == scales_.size()) return false;
        if (early_.empty()) {
            list = takeOne(scales_[handed_]);
        } else {
            list = std::move(early_.front());
            early_.pop_front();
        }
        ++handed_;
        topUp();
        return true;
    }

    ScaleList at(double s) {
        while (probes_.waiting() > 0) early_.push_back(takeOne(scales_[handed_ + early_.size()]));
        probes_.add(s);
        ScaleList list = takeOne(s);
        topUp();
        return list;
    }

private:
    void topUp() {
        while (added_ < scales_.size() && early_.size() + probes_.waiting() < ahead_) probes_.add(scales_[added_++]);
    }
    ScaleList takeOne(double s) {
        const std::uint32_t count = probes_.take();
        const ExtremumRec* records = probes_.records();
        return {s, std::vector<ExtremumRec>(records, records + count)};
    }

    ScaleProbes& probes_;
    const std::vector<double>& scales_;
    std::size_t ahead_;
    std::size_t added_ = 0, handed_ = 0;
    std::deque<ScaleList> early_;
};

// The nodes made so far and the segments of the current list, in positional order:
// listed segment i runs from list[m + i] to list[m + i + 1] for the walk's m. Nodes
// are appended in the order the splits happen, three at a time.
class GrowingTree {
public:
    GrowingTree(const ScaleList& top, std::uint32_t length) : length_(length) {
        for (std::uint32_t i = 0; i < top.count(); ++i) {
            append(top[i], top[std::uint64_t{i} + 1], top.scale);
            listed_.push_back(i);
        }
    }

    std::uint32_t listed() const { return static_cast<std::uint32_t>(listed_.size()); }

    // Listed segment sidx splits at the new pair (e1, e2) into the segments X-e1,
    // e1-e2 and e2-Y, which come into being at scale s.
    void split(std::uint32_t sidx, const ExtremumRec& X, const ExtremumRec& e1, const ExtremumRec& e2,
               const ExtremumRec& Y, double s) {
        if (nodes_.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) - 3)
            throw WalkFailure(kTreeOverflow);
        const auto first = static_cast<std::int32_t>(nodes_.size());
        TreeNode& parent = nodes_[listed_[sidx]];
        for (std::int32_t t = 0; t < 3; ++t) parent.child[t] = first + t;
        const std::uint64_t L = length_;
        parent.splitValue = (e1.ampl + e2.ampl) / 2;
        parent.splitMid2 =
            static_cast<std::uint32_t>((2 * std::uint64_t{e1.pos} + (std::uint64_t{e2.pos} + L - e1.pos) % L) % (2 * L));
        append(X, e1, s);
        append(e1, e2, s);
        append(e2, Y, s);
        const auto f = static_cast<std::uint32_t>(first);
        listed_[sidx] = f;
        listed_.insert(listed_.begin() + sidx + 1, {f + 1, f + 2});
    }

    void fineEnds(const ScaleList& list, std::uint32_t m) {
        for (std::uint32_t i = 0; i < listed(); ++i)
            SetFine(nodes_[listed_[i]], EndOf(list[std::uint64_t{m} + i], list[std::uint64_t{m} + i + 1], list.scale, length_));
    }

    HeapBlock take() const {
        HeapBlock block = HeapBlock::allocate(nodes_.size() * sizeof(TreeNode), "Bad Level1 memory Allocation");
        for (std::size_t i = 0; i < nodes_.size(); ++i) StoreNode(block.data(), i, nodes_[i]);
        return block;
    }

private:
    // A leaf from X to Y observed so far at scale s only.
    void append(const ExtremumRec& X, const ExtremumRec& Y, double s) {
        TreeNode node{};
        const SegmentEnd end = EndOf(X, Y, s, length_);
        SetCoarse(node, end);
        SetFine(node, end);
        node.child[0] = node.child[1] = node.child[2] = -1;
        nodes_.push_back(node);
    }

    std::uint32_t length_;
    std::vector<TreeNode> nodes_;
    std::vector<std::uint32_t> listed_;
};

// The step from A to B can be taken as its alignment says: one best alignment, at
// most one new pair, and every extremum of A matched to one that lies strictly
// between the places of A's neighbours (none passes a neighbour's old place).
bool Unambiguous(const ScaleList& A, const ScaleList& B, const Alignment& alignment, std::uint32_t length) {
    if (!alignment.unique || B.count() > A.count() + 2) return false;
    const std::uint32_t a = A.count();
    const std::uint64_t L = length;
    for (std::uint32_t i = 0; i < a; ++i) {
        const std::uint64_t before = A[std::uint64_t{i} + a - 1].pos;
        const std::uint64_t room = (A[std::uint64_t{i} + 1].pos + L - before) % L;
        const std::uint64_t at = (B[alignment.match[i]].pos + L - before) % L;
        if (at == 0 || (room != 0 && at >= room)) return false;
    }
    return true;
}

// Makes the splits of the step from A to B and moves every listed segment's fine end
// to B; returns B's index of listed segment 0's start.
std::uint32_t Step(GrowingTree& tree, const ScaleList& A, std::uint32_t m, const ScaleList& B,
                   const Alignment& alignment) {
    const std::uint32_t a = A.count(), b = B.count();
    std::uint32_t splits = 0;
    for (std::uint32_t i = 0; i < a; ++i) {
        const std::uint32_t p = alignment.match[(std::uint64_t{m} + i) % a];
        const std::uint32_t q = alignment.match[(std::uint64_t{m} + i + 1) % a];
        const std::uint32_t pairs = static_cast<std::uint32_t>((std::uint64_t{q} + b - p - 1) % b) / 2;
        // Pairs that share a segment split it one after another, the later ones in
        // the last of the three segments the one before made.
        for (std::uint32_t t = 0; t < pairs; ++t, ++splits) {
            const std::uint64_t at = std::uint64_t{p} + 2ull * t;
            tree.split(i + 2 * splits, B[at], B[at + 1], B[at + 2], B[q], B.scale);
        }
    }
    const std::uint32_t start = alignment.match[m % a];
    tree.fineEnds(B, start);
    return start;
}

}  // namespace

std::vector<double> BracketScales(const double* mas1, const double* mas2, std::uint32_t half) {
    std::vector<double> scales;
    for (std::uint32_t k = 0; k < half; ++k) {
        if (mas1[k] >= 0) scales.push_back(mas1[k]);
        if (mas2[k] >= 0) scales.push_back(mas2[k]);
    }
    std::sort(scales.begin(), scales.end(), [](double x, double y) { return x > y; });
    scales.erase(std::unique(scales.begin(), scales.end()), scales.end());
    return scales;
}

ChannelTree CompleteWalk(ScaleProbes& probes, const std::vector<double>& scales, std::uint32_t length) {
    ListSource source(probes, scales);
    ScaleList current;
    do {
        if (!source.next(current)) throw WalkFailure(kNoRoots);
    } while (current.count() < 2);
    GrowingTree tree(current, length);
    std::uint32_t roots = current.count();
    std::uint32_t m = 0, refinements = 0, restarts = 0;

    // The lists still to step to, the nearest last.
    std::vector<ScaleList> targets;
    ScaleList next;
    while (source.next(next)) {
        targets.push_back(std::move(next));
        while (!targets.empty()) {
            const ScaleList& B = targets.back();
            const std::optional<Alignment> alignment =
                AlignCyclic(current.recs.data(), current.count(), B.recs.data(), B.count(), length);
            if (!alignment || !Unambiguous(current, B, *alignment, length)) {
                const double mid = current.scale + (B.scale - current.scale) / 2;
                if (mid < current.scale && mid > B.scale) {
                    ScaleList between = source.at(mid);
                    targets.push_back(std::move(between));
                    ++refinements;
                    continue;
                }
                if (!alignment) {
                    // Even the finest step loses extrema: the coarser list's extra ones
                    // have no place in a tree whose segments only split as the scale
                    // falls. The walk begins again from the finer list, whose segments
                    // become the roots.
                    current = std::move(targets.back());
                    targets.pop_back();
                    tree = GrowingTree(current, length);
                    roots = current.count();
                    m = 0;
                    ++restarts;
                    continue;
                }
            }
            m = Step(tree, current, m, B, *alignment);
            current = std::move(targets.back());
            targets.pop_back();
        }
    }
    return {tree.take(), tree.listed(), roots, refinements, restarts};
}

}  // namespace varnel
