#include "analysis/FullTreeWalk.h"

#include <cstddef>
#include <cstring>

#include "analysis/MatchExtremum.h"
#include "analysis/MessageLine.h"
#include "platform/Services.h"

namespace varnel {

// Positions lie below the length (they come from the extremum counter), so the
// remainders are taken by one subtraction.
// Positions lie below the length (they come from the extremum counter), so the
// remainders are taken by one subtraction.
SegmentEnd EndOf(const ExtremumRec& X, const ExtremumRec& Y, double s, std::uint32_t length) {
    const std::uint64_t L = length;
    std::uint64_t span = std::uint64_t{Y.pos} + L - X.pos;
    if (span >= L) span -= L;
    std::uint64_t mid2 = span + 2 * std::uint64_t{X.pos};
    if (mid2 >= 2 * L) mid2 -= 2 * L;
    return {s, (X.ampl + Y.ampl) / 2, Y.ampl - X.ampl, static_cast<std::uint32_t>(mid2),
            static_cast<std::uint32_t>(span)};
}

void SetCoarse(TreeNode& node, const SegmentEnd& end) {
    node.scaleCoarse = end.scale;
    node.meanCoarse = end.mean;
    node.diffCoarse = end.diff;
    node.mid2Coarse = end.mid2;
    node.spanCoarse = end.span;
}

void SetFine(TreeNode& node, const SegmentEnd& end) {
    node.scaleFine = end.scale;
    node.meanFine = end.mean;
    node.diffFine = end.diff;
    node.mid2Fine = end.mid2;
    node.spanFine = end.span;
}

namespace {

// The node array of one channel and the current list of segments in positional order.
class Genealogy {
public:
    explicit Genealogy(std::uint32_t N)
        : nodeCount_((3ull * N - 2) / 2),
          nodes_(HeapBlock::allocate(nodeCount_ * sizeof(TreeNode), "Bad Level1 memory Allocation")),
          segments_(HeapBlock::allocate(4ull * N, "Bad Level1 memory Allocation")),
          capacity_(N) {
        std::memset(nodes_.data(), 0, nodes_.size());
    }

    std::uint64_t nodeCount() const { return nodeCount_; }
    HeapBlock& nodes() { return nodes_; }
    std::uint32_t listed() const { return nseg_; }

    TreeNode node(std::uint64_t i) const { return LoadNode(nodes_.data(), i); }
    void store(std::uint64_t i, const TreeNode& node) {
        if (i >= nodeCount_) throw WalkFailure(kTreeOverflow);
        StoreNode(nodes_.data(), i, node);
    }
    std::uint32_t segment(std::uint32_t i) const { return LoadU32(segments_.data(), i); }
    TreeNode segmentNode(std::uint32_t i) const { return node(segment(i)); }
    void storeSegment(std::uint32_t i, const TreeNode& node) { store(segment(i), node); }

    // The coarsest level: node i is the segment from R[i] to R[i + 1].
    void top(const ExtremumList& R, double scale, std::uint32_t length) {
        const std::uint32_t cTop = R.count();
        for (std::uint32_t i = 0; i < cTop; ++i) {
            TreeNode node{};
            SetCoarse(node, EndOf(R[i], R[i + 1], scale, length));
            for (int t = 0; t < 3; ++t) node.child[t] = static_cast<std::int32_t>(cTop + t);
            store(i, node);
            StoreU32(segments_.data(), i, i);
        }
        nseg_ = cTop;
        nextFree_ = cTop;
    }

    // Fine ends of the listed segments from Q, segment i running from Q[m + i].
    // Only the five fine fields of each node are written (this runs for every listed
    // segment at every range, on the caller while the workers wait for it).
    void fineEnds(const ExtremumList& Q, std::uint32_t m, double scale, std::uint32_t length) {
        const std::uint32_t count = nseg_ < Q.count() ? nseg_ : Q.count();
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t at = segment(i);
            if (at >= nodeCount_) throw WalkFailure(kTreeOverflow);
            const SegmentEnd end = EndOf(Q[std::uint64_t{m} + i], Q[std::uint64_t{m} + i + 1], scale, length);
            std::uint8_t* node = nodes_.data() + std::uint64_t{at} * sizeof(TreeNode);
            std::memcpy(node + offsetof(TreeNode, scaleFine), &end.scale, sizeof end.scale);
            std::memcpy(node + offsetof(TreeNode, meanFine), &end.mean, sizeof end.mean);
            std::memcpy(node + offsetof(TreeNode, diffFine), &end.diff, sizeof end.diff);
            std::memcpy(node + offsetof(TreeNode, mid2Fine), &end.mid2, sizeof end.mid2);
            std::memcpy(node + offsetof(TreeNode, spanFine), &end.span, sizeof end.span);
        }
    }

    // Listed segment sidx splits at the new pair R[r], R[r + 1] into three segments
    // from R[r - 1] to R[r + 2], which take the next three free nodes.
    //
    // Every listed segment's child triple names the next three free nodes; a split
    // hands that triple to the splitting segment and moves every other listed one on
    // by three. Only a split fixes a triple for good (segments still listed at the end
    // become leaves), so the listed triples are not rewritten at each split: the next
    // free triple is kept once, in nextFree_, and the result is the same.
    void split(std::uint32_t sidx, const ExtremumList& R, std::uint32_t r, double scale, std::uint32_t length) {
        if (nseg_ + 2 > capacity_) throw WalkFailure(kTreeOverflow);
        TreeNode parent = segmentNode(sidx);
        for (std::int32_t t = 0; t < 3; ++t) parent.child[t] = static_cast<std::int32_t>(nextFree_) + t;
        nextFree_ += 3;
        const ExtremumRec& first = R[r];
        const ExtremumRec& second = R[std::uint64_t{r} + 1];
        const std::uint64_t L = length;
        parent.splitValue = (first.ampl + second.ampl) / 2;
        parent.splitMid2 = static_cast<std::uint32_t>(
            (2 * std::uint64_t{first.pos} + (std::uint64_t{second.pos} + L - first.pos) % L) % (2 * L));
        storeSegment(sidx, parent);

        for (std::uint32_t i = nseg_; i-- > sidx + 1;) StoreU32(segments_.data(), i + 2, segment(i));
        const std::uint64_t R0 = std::uint64_t{r} + R.count() - 1;  // index of R[r - 1], kept non-negative
        for (std::uint32_t t = 0; t < 3; ++t) {
            if (parent.child[t] < 0) throw WalkFailure(kTreeOverflow);
            TreeNode child{};
            SetCoarse(child, EndOf(R[R0 + t], R[R0 + t + 1], scale, length));
            for (int u = 0; u < 3; ++u) child.child[u] = parent.child[u] + 3;
            store(static_cast<std::uint64_t>(parent.child[t]), child);
            StoreU32(segments_.data(), sidx + t, static_cast<std::uint32_t>(parent.child[t]));
        }
        nseg_ += 2;
    }

    void leaves(std::uint32_t cQ) {
        for (std::uint32_t i = 0; i < nseg_ && i < cQ; ++i) {
            TreeNode node = segmentNode(i);
            node.child[0] = node.child[1] = node.child[2] = -1;
            storeSegment(i, node);
        }
    }

private:
    std::uint64_t nodeCount_;
    HeapBlock nodes_;
    HeapBlock segments_;
    std::uint32_t capacity_;
    std::uint32_t nseg_ = 0;
    std::uint64_t nextFree_ = 0;
};

}  // namespace

// The scale values at which the walk takes its lists, in the order it takes them:
// both ends of the coarsest range, then for every finer range that the search
// observed its coarse end (R) and its fine end (Q).
std::vector<double> WalkScales(const double* mas1, const double* mas2, std::uint32_t half) {
    std::vector<double> scales{mas2[half - 1], mas1[half - 1]};
    for (std::uint32_t kcur = half - 1; kcur > 0; --kcur) {
        while (mas2[kcur - 1] == -1.0) --kcur;
        scales.push_back(mas2[kcur - 1]);
        scales.push_back(mas1[kcur - 1]);
    }
    return scales;
}

namespace {

// The walk of one channel, from the coarsest range to the finest. `take(list)`
// fills `list` with the extrema at the walk's next scale value.
void Walk(Genealogy& tree, const double* mas1, const double* mas2, std::uint32_t half, std::uint32_t length,
          ExtremumList& Q, ExtremumList& R, const TakeList& take, bool showCounts) {
    take(R);
    const std::uint32_t cTop = R.count();
    if (cTop != 2) throw WalkFailure("Bad Smoothing, not 2 extrema, or bad structure");
    tree.top(R, mas2[half - 1], length);
    take(Q);
    if (Q.count() != cTop) throw WalkFailure("Bad Smoothing, not 2 extrema, or bad structure");
    std::uint32_t m = MatchExtremum(R.data(), R.count(), Q.data(), Q.count(), length, 0, 0);
    tree.fineEnds(Q, m, mas1[half - 1], length);

    std::uint32_t kcur = half - 1;
    while (kcur > 0) {
        std::uint32_t d = 1;
        while (mas2[kcur - 1] == -1.0) {
            --kcur;
            ++d;
        }
        take(R);
        const std::uint32_t cQ = Q.count(), cR = R.count();
        if (cQ >= cR) {
            if (showCounts) messages().ok(MessageLine("maxnum1=", "%d\n", cQ) + MessageLine("maxnum2=", "%d\n", cR));
            throw WalkFailure("bad case, equal levels, programming error!");
        }
        const std::uint32_t mR = MatchExtremum(Q.data(), cQ, R.data(), cR, length, m, m);
        std::uint32_t p = m, q = mR, r = 0, lenbifur = 0, r0 = 0;
        const std::uint32_t d0 = d;
        const double scale = mas2[kcur - 1];
        while (d > 0) {
            SeekBifurcation(Q.data(), cQ, R.data(), cR, length, p, q, r, lenbifur);
            if (lenbifur > d) throw WalkFailure("Bad matching Pursuit, too many bifurcations");
            if (d == d0) r0 = r;
            if (lenbifur != 1) throw WalkFailure("lenbifur>1; procedure not yet ready");
            const std::uint32_t nseg = tree.listed();
            const std::uint32_t sidx =
                static_cast<std::uint32_t>(((std::uint64_t{p} + cQ - m - 1) % cQ + 2ull * (d0 - d)) % nseg);
            tree.split(sidx, R, r, scale, length);
            --d;
        }
        SeekBifurcation(Q.data(), cQ, R.data(), cR, length, p, q, r, lenbifur);
        if (r != r0) throw WalkFailure(kCyclingMismatch);
        take(Q);
        m = MatchExtremum(R.data(), cR, Q.data(), Q.count(), length, mR, mR);
        tree.fineEnds(Q, m, mas1[kcur - 1], length);
        --kcur;
    }
    tree.leaves(Q.count());
}

}  // namespace

HeapBlock LiteralWalk(std::uint32_t N, const double* mas1, const double* mas2, std::uint32_t half,
                      std::uint32_t length, const TakeList& take, bool showCounts) {
    Genealogy tree(N);
    ExtremumList Q(N), R(N);
    Walk(tree, mas1, mas2, half, length, Q, R, take, showCounts);
    return std::move(tree.nodes());
}

}  // namespace varnel
