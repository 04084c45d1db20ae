#include "analysis/MatchExtremum.h"

#include <cmath>

#include "platform/Failure.h"

namespace varnel {

namespace {

std::uint32_t wrap(std::int64_t k, std::uint32_t n) {
    const std::int64_t N = n;
    if (k >= 0 && k < N) return static_cast<std::uint32_t>(k);  // the common case, without a division
    std::int64_t r = k % N;
    return static_cast<std::uint32_t>(r < 0 ? r + N : r);
}

// (a + length - b) mod length for positions below the length, without a division.
std::uint64_t cyclic(std::uint64_t a, std::uint64_t b, std::uint64_t length) {
    if (a < length && b < length) return a >= b ? a - b : a + length - b;
    return (a + length - b) % length;
}

// Cyclic distances from A[i]'s position and the values of B, all by unwrapped index.
class Search {
public:
    Search(const ExtremumRec* B, std::uint32_t b, std::uint32_t length, std::uint32_t origin)
        : B_(B), b_(b), length_(length), origin_(origin) {}

    std::uint32_t at(std::int64_t k) const { return wrap(k, b_); }
    double value(std::int64_t k) const { return B_[at(k)].ampl; }
    std::uint64_t fwd(std::int64_t k) const { return cyclic(B_[at(k)].pos, origin_, length_); }
    std::uint64_t bwd(std::int64_t k) const { return cyclic(origin_, B_[at(k)].pos, length_); }

private:
    const ExtremumRec* B_;
    std::uint32_t b_;
    std::uint64_t length_;
    std::uint32_t origin_;
};

}  // namespace

std::uint32_t MatchExtremum(const ExtremumRec* A, std::uint32_t a, const ExtremumRec* B, std::uint32_t b,
                            std::uint32_t length, std::uint32_t i, std::uint32_t j) {
    const std::int64_t J = j;
    const double vA = A[wrap(i, a)].ampl;
    const double vNext = A[wrap(std::int64_t{i} + 1, a)].ampl;
    const Search s(B, b, length, A[wrap(i, a)].pos);
    const bool aFalls = vNext < vA, aRises = vNext > vA;
    const bool bFalls = s.value(J + 1) < s.value(J), bRises = s.value(J + 1) > s.value(J);

    if ((aFalls && bRises) || (aRises && bFalls)) {
        // Out of phase: the nearer neighbour of B[j] decides the side.
        const std::uint64_t l = s.fwd(J + 1), m = s.bwd(J - 1);
        if (l == m) {
            if (b == 2) return wrap(J + 1, 2);
            return std::fabs(vA - s.value(J - 1)) > std::fabs(s.value(J + 1) - vA) ? s.at(J + 1) : s.at(J - 1);
        }
        if (l < m) {
            std::int64_t o = 1;
            if (s.fwd(J + 3) < l) {
                do o = wrap(o + 2, b);
                while (s.fwd(J + o + 2) < s.fwd(J + o));
            }
            const std::int64_t c = J + o, c2 = J + o + 2;
            if (s.fwd(c2) != s.fwd(c)) return s.at(c);
            if (b == 2) return wrap(J + 1, 2);
            return std::fabs(vA - s.value(c2)) <= std::fabs(s.value(c) - vA) ? s.at(c2) : s.at(c);
        }
        std::int64_t h = wrap(-1, b);
        if (s.bwd(J - 3) < m) {
            do h = wrap(h - 2, b);
            while (s.bwd(J + h - 2) < s.bwd(J + h));
        }
        const std::int64_t c = J + h - 2, c2 = J + h;
        if (s.bwd(c) != s.bwd(c2)) return s.at(c2);
        if (b == 2) return wrap(J + 1, 2);
        return std::fabs(vA - s.value(c)) <= std::fabs(s.value(c2) - vA) ? s.at(c) : s.at(c2);
    }

    // In phase (or a flat step): walk forward while the candidate two places on is
    // nearer ahead, then backward while the one two places back is nearer behind.
    std::int64_t h = 0;
    if (s.fwd(J + 2) < s.fwd(J)) {
        do h = wrap(h + 2, b);
        while (s.fwd(J + h + 2) < s.fwd(J + h));
    }
    {
        const std::int64_t c = J + h, c2 = J + h + 2;
        if (s.fwd(c2) == s.fwd(c)) {
            if (b == 2) return wrap(J, b);
            return std::fabs(vA - s.value(c2)) > std::fabs(s.value(c) - vA) ? s.at(c) : s.at(c2);
        }
        if (s.bwd(c - 2) < s.bwd(c)) {
            do h = wrap(h - 2, b);
            while (s.bwd(J + h - 2) < s.bwd(J + h));
        }
    }
    const std::int64_t c = J + h - 2, c2 = J + h;
    if (s.bwd(c) != s.bwd(c2)) return s.at(c2);
    if (b == 2) return wrap(J, b);
    return std::fabs(vA - s.value(c)) <= std::fabs(s.value(c2) - vA) ? s.at(c) : s.at(c2);
}

void SeekBifurcation(const ExtremumRec* A, std::uint32_t a, const ExtremumRec* B, std::uint32_t b,
                     std::uint32_t length, std::uint32_t& p, std::uint32_t& q, std::uint32_t& r,
                     std::uint32_t& lenbifur) {
    std::uint32_t d = MatchExtremum(A, a, B, b, length, p % a, q % b);
    std::uint32_t count = 0;
    if (d == q % b) {
        // Follow the matched pairs until one is displaced; once round A without a
        // displacement means the lists cannot be matched.
        std::uint32_t g;
        do {
            if (count == a) throw WalkFailure(kCyclingMismatch);
            g = wrap(std::int64_t{q} + count + 1, b);
            d = MatchExtremum(A, a, B, b, length, wrap(std::int64_t{p} + count + 1, a), g);
            ++count;
        } while (d == g);
    }
    p = wrap(std::int64_t{p} + count, a);
    r = wrap(std::int64_t{q} + count, b);
    q = d;
    lenbifur = wrap(std::int64_t{d} - r + b, b) >> 1;
}

}  // namespace varnel
