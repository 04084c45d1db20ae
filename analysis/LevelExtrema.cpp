/*
 * Marks the extrema of a circular signal once, in the constructor, as bits in 64-bit words, then
 * answers queries from those words. Running totals per word let a count skip the words before its
 * ends, while a listing jumps from set bit to set bit.
 */
#include "analysis/LevelExtrema.h"

#include <algorithm>
#include <bit>

#include "analysis/CommandHelpers.h"

namespace varnel {

LevelExtrema::LevelExtrema(const double* values, std::uint64_t n)
    : n_(n), bits_((n + 63) / 64), before_(bits_.size() + 1) {
    if (n <= 2) return;
    InSlices(
        bits_.size(),
        [&](std::uint64_t begin, std::uint64_t end) {
            for (std::uint64_t w = begin; w < end; ++w) {
                std::uint64_t word = 0;
                const std::uint64_t last = std::min(n, (w + 1) * 64);
                for (std::uint64_t k = w * 64; k < last; ++k) {
                    const double a = values[k ? k - 1 : n - 1], b = values[k], d = values[k + 1 < n ? k + 1 : 0];
                    // Strict on the left and loose on the right, so a run of equal samples is
                    // marked once, at its first: in 1, 3, 3, 2 the second 3 is not marked.
                    if ((b > a && b >= d) || (b < a && b <= d)) word |= std::uint64_t{1} << (k - w * 64);
                }
                bits_[w] = word;
            }
        },
        4096);
    for (std::size_t w = 0; w < bits_.size(); ++w) before_[w + 1] = before_[w] + std::popcount(bits_[w]);
}

std::uint64_t LevelExtrema::below(std::uint64_t k) const {
    k = std::min(k, n_);
    const std::uint64_t w = k / 64, r = k % 64;
    std::uint64_t count = before_[w];
    // With n = 128 and k = 128, w is 2, one past the last word; r is then 0, so only the extra
    // last total is read.
    if (r) count += std::popcount(bits_[w] & ((std::uint64_t{1} << r) - 1));
    return count;
}

std::uint64_t LevelExtrema::countIn(std::uint64_t from, std::uint64_t to) const {
    return to > from ? below(to) - below(from) : 0;
}

std::vector<std::uint64_t> LevelExtrema::in(std::uint64_t from, std::uint64_t to) const {
    std::vector<std::uint64_t> out;
    to = std::min(to, n_);
    for (std::uint64_t k = from; k < to;) {
        const std::uint64_t w = k / 64;
        std::uint64_t word = bits_[w] >> (k % 64);
        if (!word) {
            k = (w + 1) * 64;
            continue;
        }
        k += static_cast<std::uint64_t>(std::countr_zero(word));
        // The jump to the next set bit can land past the end within the same word.
        if (k < to) out.push_back(k);
        ++k;
    }
    return out;
}

}  // namespace varnel
