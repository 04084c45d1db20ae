// FullTree: the genealogy of the segments between consecutive extrema of each channel
// from the coarsest smoothing (two extrema) to the finest, as a tree document of
// kind 2. A bracket search finds the scale ranges at which a given number of
// maximum-minimum pairs has vanished; a walk from coarse to fine matches the extrema
// of neighbouring ranges and splits one segment into three at every new pair.
#include <cstddef>
#include <cstring>
#include <optional>
#include <vector>

#include "analysis/Bisection.h"
#include "analysis/ChannelStretch.h"
#include "analysis/MatchExtremum.h"
#include "analysis/MessageLine.h"
#include "analysis/StretchCheck.h"
#include "core/Varnel.h"
#include "platform/Failure.h"
#include "platform/Progress.h"
#include "platform/Services.h"

using namespace varnel;

namespace {

constexpr const char* kOddExtrema = "The stretch has an odd number of extrema: its segments cannot form a tree.";
constexpr const char* kMoreExtrema =
    "A smoothing has more extrema than the finest level of the stretch: the tree cannot hold them.";
constexpr const char* kTreeOverflow = "The walk made more segments than the tree can hold.";

// An extremum list of the walk: a smoothing's records, read where the probes left
// them, holding no more than the N extrema of the finest level.
class ExtremumList {
public:
    explicit ExtremumList(std::uint32_t capacity) : capacity_(capacity) {}
    void assign(const ExtremumRec* records, std::uint32_t count) {
        if (count > capacity_) throw Failure(kMoreExtrema);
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
        if (i >= nodeCount_) throw Failure(kTreeOverflow);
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
            if (at >= nodeCount_) throw Failure(kTreeOverflow);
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
        if (nseg_ + 2 > capacity_) throw Failure(kTreeOverflow);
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
            if (parent.child[t] < 0) throw Failure(kTreeOverflow);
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

// The walk of one channel, from the coarsest range to the finest. `take(list)`
// fills `list` with the extrema at the walk's next scale value.
template <class Take>
void Walk(Genealogy& tree, const double* mas1, const double* mas2, std::uint32_t half, std::uint32_t length,
          ExtremumList& Q, ExtremumList& R, Take take) {
    take(R);
    const std::uint32_t cTop = R.count();
    if (cTop != 2) throw Failure("Bad Smoothing, not 2 extrema, or bad structure");
    tree.top(R, mas2[half - 1], length);
    take(Q);
    if (Q.count() != cTop) throw Failure("Bad Smoothing, not 2 extrema, or bad structure");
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
            messages().ok(MessageLine("maxnum1=", "%d\n", cQ) + MessageLine("maxnum2=", "%d\n", cR));
            throw Failure("bad case, equal levels, programming error!");
        }
        const std::uint32_t mR = MatchExtremum(Q.data(), cQ, R.data(), cR, length, m, m);
        std::uint32_t p = m, q = mR, r = 0, lenbifur = 0, r0 = 0;
        const std::uint32_t d0 = d;
        const double scale = mas2[kcur - 1];
        while (d > 0) {
            SeekBifurcation(Q.data(), cQ, R.data(), cR, length, p, q, r, lenbifur);
            if (lenbifur > d) throw Failure("Bad matching Pursuit, too many bifurcations");
            if (d == d0) r0 = r;
            if (lenbifur != 1) throw Failure("lenbifur>1; procedure not yet ready");
            const std::uint32_t nseg = tree.listed();
            const std::uint32_t sidx =
                static_cast<std::uint32_t>(((std::uint64_t{p} + cQ - m - 1) % cQ + 2ull * (d0 - d)) % nseg);
            tree.split(sidx, R, r, scale, length);
            --d;
        }
        SeekBifurcation(Q.data(), cQ, R.data(), cR, length, p, q, r, lenbifur);
        if (r != r0) throw Failure(kCyclingMismatch);
        take(Q);
        m = MatchExtremum(R.data(), cR, Q.data(), Q.count(), length, mR, mR);
        tree.fineEnds(Q, m, mas1[kcur - 1], length);
        --kcur;
    }
    tree.leaves(Q.count());
}

}  // namespace

void CVarnel::FullTree(std::uint32_t first, std::uint32_t length, std::uint32_t interval, std::int16_t /*levels*/,
                       bool /*logScale*/, bool showProgress, std::uint16_t /*flag*/) {
    pvdData.release();
    if (!RequireStretch(*this, first, length, interval)) return;
    const std::uint16_t C = wavHeader.channels;
    const int steps = BisectionSteps(length);
    std::optional<ProgressBar> bar;
    ShowSearchProgress(bar, showProgress, C, steps);

    std::vector<HeapBlock> nodeArrays;
    std::uint32_t extrema[2] = {0, 0};
    for (std::uint16_t c = 1; c <= C; ++c) {
        HeapBlock pvd1 = ChannelStretch(*this, c, first, length, interval);
        std::uint32_t N = 0, unused = 0;
        {
            HeapBlock list =
                HeapBlock::allocate(kHeaderSize + sizeof(ExtremumRec) * std::uint64_t{length}, "Bad Level1 memory Allocation");
            auto* records = reinterpret_cast<ExtremumRec*>(list.data() + kHeaderSize);
            // The reference stretch: the channel smoothed at the finest level.
            SmoothGauss(reinterpret_cast<double*>(pvd1.data() + kHeaderSize), HeaderOf(pvd1.data()), 0.0, length, &N,
                        &unused, records, records, 0, 0, 0);
        }
        if (N < 2) {
            messages().refuse(kTooFewExtrema);
            return;
        }
        if (N % 2 != 0) {
            messages().refuse(kOddExtrema);
            return;
        }
        ChannelBrackets brackets(*this, pvd1, length, N, steps, bar ? &*bar : nullptr);
        const double* mas1 = brackets.mas1.data();
        const double* mas2 = brackets.mas2.data();
        const std::uint32_t half = brackets.half;

        Genealogy tree(N);
        ExtremumList Q(N), R(N);
        // Every list of the walk is a smoothing at a scale value the search has fixed,
        // so they are all added to the probes at once and taken in the walk's order.
        // The walk holds two lists at a time, the two the probes keep.
        for (double s : WalkScales(mas1, mas2, half)) brackets.probes.add(s);
        Walk(tree, mas1, mas2, half, length, Q, R, [&](ExtremumList& list) {
            const std::uint32_t count = brackets.probes.take();
            list.assign(brackets.probes.records(), count);
        });
        extrema[c - 1] = N;
        nodeArrays.push_back(std::move(tree.nodes()));
    }

    std::uint64_t bytes = 0;
    for (const HeapBlock& nodes : nodeArrays) bytes += nodes.size();
    HeapBlock result = HeapBlock::allocate(kTreeHeadersSize + bytes, "Bad pvdData memory Allocation");
    std::uint64_t at = kTreeHeadersSize;
    for (HeapBlock& nodes : nodeArrays) {
        std::memcpy(result.data() + at, nodes.data(), nodes.size());
        at += nodes.size();
        nodes.release();
    }
    messages().ok(MessageLine("Ready. Huge size:", "%llu\n", static_cast<unsigned long long>(bytes / sizeof(TreeNode))));

    WaveHeader* header = HeaderOf(result.data());
    std::memcpy(header, pBuffer.data(), kHeaderSize);
    header->formatTag = WAVE_FORMAT_VARNEL;
    SetId(header->dataId, "xxxx");
    header->dataSize = 0;
    header->riffSize = static_cast<std::uint32_t>(std::uint64_t{header->bitsPerSample} / 8 * C * length + 36);
    const TreeHead head = MakeTreeHead(TREE_FULL, static_cast<std::uint32_t>(2ull * length), 0, extrema[0],
                                       extrema[1], 2, C == 2 ? 2 : 0, static_cast<std::uint32_t>(bytes));
    std::memcpy(result.data() + kHeaderSize, &head, sizeof head);
    pvdData = std::move(result);
}
