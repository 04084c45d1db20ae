#include "analysis/CyclicAlignment.h"

#include <algorithm>
#include <limits>

namespace varnel {

namespace {

std::uint32_t Distance(std::uint32_t x, std::uint32_t y, std::uint32_t length) {
    const std::uint32_t forward = x >= y ? x - y : y - x;
    return std::min(forward, length - forward);
}

bool IsMaximum(const ExtremumRec* list, std::uint32_t count, std::uint32_t i) {
    return list[i].ampl > list[i + 1 < count ? i + 1 : 0].ampl;
}

// Costs below this saturate the count of equal alignments at two.
struct Best {
    std::uint64_t cost = std::numeric_limits<std::uint64_t>::max();
    std::uint8_t ways = 0;
    void offer(std::uint64_t c, std::uint8_t w) {
        if (c < cost) {
            cost = c;
            ways = w;
        } else if (c == cost) {
            ways = static_cast<std::uint8_t>(std::min(2, ways + w));
        }
    }
};

// The alignments with A[0] on B[r]: A[i] on B[r + i + 2 j(i)], j never decreasing from
// j(0) = 0 to at most d (the pairs after A[a - 1] complete the cycle). A dynamic
// programme over (i, j) with the running minimum over j' <= j.
class Rotation {
public:
    Rotation(const ExtremumRec* A, std::uint32_t a, const ExtremumRec* B, std::uint32_t b, std::uint32_t length)
        : A_(A), a_(a), B_(B), b_(b), length_(length), d_((b - a) / 2), from_(std::size_t{a} * (d_ + 1)) {}

    Best run(std::uint32_t r) {
        std::vector<Best> row(d_ + 1), next(d_ + 1);
        row[0].offer(cost(r, 0, 0), 1);
        for (std::uint32_t i = 1; i < a_; ++i) {
            Best running;
            std::uint32_t argmin = 0;
            for (std::uint32_t j = 0; j <= d_; ++j) {
                if (row[j].cost < running.cost) argmin = j;  // the smallest j' of the minimum
                running.offer(row[j].cost, row[j].ways);
                next[j] = Best{};
                if (running.ways == 0) continue;
                next[j].offer(running.cost + cost(r, i, j), running.ways);
                from_[std::size_t{i} * (d_ + 1) + j] = argmin;
            }
            std::swap(row, next);
        }
        Best total;
        end_ = 0;
        for (std::uint32_t j = 0; j <= d_; ++j) {
            if (row[j].ways == 0) continue;
            if (row[j].cost < total.cost) end_ = j;
            total.offer(row[j].cost, row[j].ways);
        }
        return total;
    }

    // The matches of the last run's best alignment.
    std::vector<std::uint32_t> matches(std::uint32_t r) const {
        std::vector<std::uint32_t> match(a_);
        std::uint32_t j = end_;
        for (std::uint32_t i = a_; i-- > 0;) {
            match[i] = static_cast<std::uint32_t>((std::uint64_t{r} + i + 2ull * j) % b_);
            if (i > 0) j = from_[std::size_t{i} * (d_ + 1) + j];
        }
        return match;
    }

private:
    std::uint64_t cost(std::uint32_t r, std::uint32_t i, std::uint32_t j) const {
        const auto k = static_cast<std::uint32_t>((std::uint64_t{r} + i + 2ull * j) % b_);
        return Distance(A_[i].pos, B_[k].pos, length_);
    }

    const ExtremumRec* A_;
    std::uint32_t a_;
    const ExtremumRec* B_;
    std::uint32_t b_, length_, d_;
    std::vector<std::uint32_t> from_;
    std::uint32_t end_ = 0;
};

}  // namespace

std::optional<Alignment> AlignCyclic(const ExtremumRec* A, std::uint32_t a, const ExtremumRec* B, std::uint32_t b,
                                     std::uint32_t length) {
    if (a < 2 || b < a || (b - a) % 2 != 0) return std::nullopt;
    // The places of A[0] in B: the extremum of its kind nearest to it, and those up to
    // d of its kind away on either side (as far as d new pairs can move A[0]'s
    // partner), nearest first.
    const bool maximum = IsMaximum(A, a, 0);
    std::uint32_t nearest = IsMaximum(B, b, 0) == maximum ? 0 : 1;
    for (std::uint32_t r = nearest; r < b; r += 2)
        if (Distance(A[0].pos, B[r].pos, length) < Distance(A[0].pos, B[nearest].pos, length)) nearest = r;
    const std::uint32_t d = (b - a) / 2;
    std::vector<std::uint32_t> starts;
    for (std::uint64_t t = 0; t <= 2ull * d && t < b / 2; ++t)
        starts.push_back(static_cast<std::uint32_t>((nearest + std::uint64_t{b} * (d + 1) - 2ull * d + 2 * t) % b));
    std::sort(starts.begin(), starts.end(), [&](std::uint32_t x, std::uint32_t y) {
        const std::uint32_t dx = Distance(A[0].pos, B[x].pos, length), dy = Distance(A[0].pos, B[y].pos, length);
        return dx != dy ? dx < dy : x < y;
    });

    Rotation rotation(A, a, B, b, length);
    Best best;
    std::optional<Alignment> result;
    for (std::uint32_t r : starts) {
        // A[0]'s own displacement is part of every alignment from r on.
        if (Distance(A[0].pos, B[r].pos, length) > best.cost) break;
        const Best here = rotation.run(r);
        if (here.ways == 0) continue;
        const bool better = here.cost < best.cost;
        best.offer(here.cost, here.ways);
        if (better) {
            result = Alignment{rotation.matches(r), here.cost, true, 0};
        }
    }
    if (!result) return std::nullopt;
    result->unique = best.ways == 1;
    for (std::uint32_t i = 0; i < a; ++i)
        result->largestShift = std::max(result->largestShift, Distance(A[i].pos, B[result->match[i]].pos, length));
    return result;
}

}  // namespace varnel
