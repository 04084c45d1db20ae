#include "analysis/CompleteWalk.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <map>
#include <utility>

#include "analysis/CyclicAlignment.h"
#include "analysis/FullTreeWalk.h"
#include "analysis/GrowingTree.h"
#include "platform/Progress.h"

namespace varnel {

namespace {

// The smoothings the walk asks for: those at the search's scale values, in order,
// running ahead on the probes, and refinements in between, which are run at once.
// The lists of the scale values that had already been added when a refinement is
// asked for are taken first and kept until their turn.
class ListSource {
public:
    ListSource(ScaleProbes& probes, const std::vector<double>& scales)
        : probes_(probes),
          scales_(scales),
          ahead_(std::max<std::size_t>(1, std::min<std::size_t>(16, probes.capacity() - 1))),
          depth_(SpeculationDepth(probes)) {
        topUp();
    }

    static double Midpoint(double coarse, double fine) { return coarse + (fine - coarse) / 2; }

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

    // The list at the midpoint of the scale values `coarse` and `fine` (the walk's
    // current list and its next target), which lies strictly between them. A walk
    // that refines there goes on to the midpoint of one of the two halves, so the
    // midpoints of the halves' halves are smoothed beside it, as many levels deep as
    // the threads run them at once, and kept until asked for: the same doubles as
    // asking for each when its turn comes.
    ScaleList between(double coarse, double fine) {
        // The walk never returns to a scale at or above its current list.
        spare_.erase(spare_.lower_bound(coarse), spare_.end());
        const double mid = Midpoint(coarse, fine);
        if (const auto kept = spare_.find(mid); kept != spare_.end()) {
            ScaleList list = std::move(kept->second);
            spare_.erase(kept);
            return list;
        }
        while (probes_.waiting() > 0) early_.push_back(takeOne(scales_[handed_ + early_.size()]));
        std::vector<std::pair<double, double>> level{{coarse, fine}};
        std::vector<double> points;
        for (unsigned depth = 0; depth < depth_ && !level.empty(); ++depth) {
            std::vector<std::pair<double, double>> halves;
            for (const auto& [a, b] : level) {
                const double m = Midpoint(a, b);
                if (!(m < a && m > b)) continue;
                points.push_back(m);
                halves.push_back({a, m});
                halves.push_back({m, b});
            }
            level = std::move(halves);
        }
        for (double s : points) probes_.add(s);
        ScaleList wanted;
        for (double s : points) {
            ScaleList list = takeOne(s);
            if (s == mid)
                wanted = std::move(list);
            else
                spare_.emplace(s, std::move(list));
        }
        topUp();
        return wanted;
    }

    // The walk has reached a scale value of the search: the kept midpoints lay above it.
    void reached() { spare_.clear(); }

private:
    void topUp() {
        while (added_ < scales_.size() && early_.size() + probes_.waiting() < ahead_) probes_.add(scales_[added_++]);
    }
    ScaleList takeOne(double s) {
        const std::uint32_t count = probes_.take();
        const ExtremumRec* records = probes_.records();
        return {s, std::vector<ExtremumRec>(records, records + count)};
    }

    // Levels of midpoints smoothed at once: 2^depth - 1 probes, no more than the
    // threads run side by side nor than may wait.
    static unsigned SpeculationDepth(const ScaleProbes& probes) {
        unsigned depth = 1;
        while (depth < 8 && (std::size_t{2} << depth) - 1 <= std::min<std::size_t>(probes.threads(), probes.capacity()))
            ++depth;
        return depth;
    }

    ScaleProbes& probes_;
    const std::vector<double>& scales_;
    std::size_t ahead_;
    unsigned depth_;
    std::size_t added_ = 0, handed_ = 0;
    std::deque<ScaleList> early_;
    std::map<double, ScaleList> spare_;  // midpoints smoothed ahead of the walk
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

// The listed segments from A[m] on, `run` of them, became one: the extrema inside it
// leave A, and m names the list without them.
void DropInside(ScaleList& A, std::uint32_t& m, std::uint32_t run) {
    const std::uint32_t a = A.count();
    std::vector<std::uint32_t> inside;
    for (std::uint32_t k = 1; k < run; ++k) inside.push_back(static_cast<std::uint32_t>((std::uint64_t{m} + k) % a));
    std::sort(inside.begin(), inside.end(), [](std::uint32_t x, std::uint32_t y) { return x > y; });
    std::uint32_t before = 0;
    for (std::uint32_t at : inside) {
        A.recs.erase(A.recs.begin() + at);
        before += at < m;
    }
    m -= before;
}

// B, the finer list, lacks a pair of A (the current list of the walk, whose listed
// segment 0 starts at A[m]). Finds the first such pair and makes the tree forget it;
// A and m then describe the list without it. With `collapse`, a pair that no single
// split or three roots made is forgotten with every split below the lowest node
// holding it, which then lasts down to A (GrowingTree::collapse). False when the tree
// cannot forget it.
bool ForgetVanishedPair(GrowingTree& tree, ScaleList& A, std::uint32_t& m, const ScaleList& B, std::uint32_t length,
                        bool collapse) {
    const std::uint32_t a = A.count(), b = B.count();
    const std::optional<Alignment> back = AlignCyclic(B.recs.data(), b, A.recs.data(), a, length);
    if (!back) return false;
    for (std::uint32_t j = 0; j < b; ++j) {
        const std::uint32_t p = back->match[j], q = back->match[(j + 1) % b];
        const std::uint32_t between = static_cast<std::uint32_t>((std::uint64_t{q} + a - p - 1) % a);
        if (between == 0) continue;
        if (between != 2) return false;
        // The pair A[p + 1], A[p + 2]: listed segments from A[p] on become the first.
        tree.rotate(static_cast<std::uint32_t>((std::uint64_t{p} + a - m) % a));
        m = p;
        const int shift = tree.forgetPair();
        if (shift != GrowingTree::kNotForgotten) {
            m = static_cast<std::uint32_t>((std::uint64_t{p} + a + static_cast<std::uint64_t>(shift + 1) - 1) % a);
            const std::uint32_t first = (p + 1) % a, second = (p + 2) % a;
            A.recs.erase(A.recs.begin() + std::max(first, second));
            A.recs.erase(A.recs.begin() + std::min(first, second));
            m -= static_cast<std::uint32_t>(first < m) + static_cast<std::uint32_t>(second < m);
            return true;
        }
        if (!collapse) return false;
        const std::optional<GrowingTree::Run> run = tree.collapse();
        if (!run) return false;
        m = static_cast<std::uint32_t>((std::uint64_t{p} + run->first) % a);
        DropInside(A, m, run->count);
        tree.fineEnds(A, m);
        return true;
    }
    return false;
}

// The refinements the walk may add between two neighbouring scale values of the
// search, the coarser list A and the finer B: kRefinementsPerPair for each pair B
// gains or loses, and as many more: four times the most real stretches have been seen
// to use (257 a pair), so their walks are as without a bound. It bounds the walk: at
// scales where the smoothed stretch is flat to within its rounding, the count can
// change between any two neighbouring doubles, and refining there would never end.
std::uint64_t RefinementBudget(const ScaleList& A, const ScaleList& B) {
    const std::uint32_t a = A.count(), b = B.count();
    return kRefinementsPerPair * ((a > b ? a - b : b - a) / 2 + 1);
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
    std::uint32_t m = 0, refinements = 0, forgotten = 0, restarts = 0;

    // The lists still to step to, the nearest last.
    std::vector<ScaleList> targets;
    ScaleList next;
    while (source.next(next)) {
        std::uint64_t budget = RefinementBudget(current, next);
        targets.push_back(std::move(next));
        while (!targets.empty()) {
            StopIfCancelled();
            const ScaleList& B = targets.back();
            const std::optional<Alignment> alignment =
                AlignCyclic(current.recs.data(), current.count(), B.recs.data(), B.count(), length);
            // A step that only loses one pair needs no finer look: the pair is
            // forgotten whatever scale it vanishes at.
            if (!alignment && B.count() + 2 == current.count() &&
                ForgetVanishedPair(tree, current, m, B, length, false)) {
                ++forgotten;
                continue;
            }
            if (!alignment || !Unambiguous(current, B, *alignment, length)) {
                const double mid = ListSource::Midpoint(current.scale, B.scale);
                if (mid < current.scale && mid > B.scale && budget > 0) {
                    ScaleList between = source.between(current.scale, B.scale);
                    targets.push_back(std::move(between));
                    ++refinements;
                    --budget;
                    continue;
                }
                if (!alignment) {
                    // Even the finest step loses extrema, which have no place in a tree
                    // whose segments only split as the scale falls. The pair is
                    // forgotten, with the splits below the lowest node holding it
                    // where need be; where that cannot be, the walk begins again from
                    // the finer list, whose segments become the roots.
                    if (ForgetVanishedPair(tree, current, m, B, length, true)) {
                        ++forgotten;
                        continue;
                    }
                    current = std::move(targets.back());
                    targets.pop_back();
                    tree = GrowingTree(current, length);
                    m = 0;
                    ++restarts;
                    continue;
                }
            }
            m = Step(tree, current, m, B, *alignment);
            current = std::move(targets.back());
            targets.pop_back();
        }
        source.reached();
    }
    return {tree.take(), tree.listed(), tree.roots(), refinements, forgotten, restarts};
}

}  // namespace varnel
