// Exact circular correlation by a number-theoretic transform.
//
// Cyclic structure (a = L, b = R). The lags i0 <= i < i0 + H of a's piece
// j0 <= j < j0 + K, sum over t < K of a_(j0 + t) b_((j0 + t + i) mod n), are the cyclic
// convolution sum over m of a'_m y_(i - i0 - m) with a'_m = a_(j0 + (-m mod N)) for
// -m mod N < K (zero beyond) and y_m = b_((j0 + i0 + m) mod n) for m < K + H - 1 (zero
// beyond), in a transform of size N >= K + H - 1: for i - i0 < H and t < K the index
// t + i - i0 stays below K + H - 1, so the transform's own wrap-around never occurs and
// the window of b supplies the wrap at n. The correlation is the sum of these pieces
// over a's pieces, for each piece of the lags. When n is a power of two the transform
// of size n computes it in one piece with y = b.
//
// The pieces. One piece of a and all lags (N >= 2n - 1: three transforms), or two
// halves of the lags where that halves N (N >= n + ceil(n / 2) - 1: five transforms of
// half the size, less work and half the memory). Where that N would take more memory
// than the limit allows (a 1-hour stereo recording at 11025 Hz), the pieces of a and of
// the lags that fit the limit's size with the fewest transforms: a's piece is
// transformed once and kept while each piece of the lags meets its window of b, whose
// product is transformed back and added to the integers of those lags. Two work arrays
// whatever the plan.
#include "dsp/ExactCorrelation.h"

#include <algorithm>
#include <bit>
#include <functional>

#include "dsp/ChannelCorrelation.h"
#include "dsp/HugePages.h"
#include "dsp/NumberTheoreticTransform.h"
#include "dsp/PrimeField.h"
#include "platform/ConvolutionHelpers.h"
#include "platform/TypedArray.h"

namespace varnel {

namespace {

constexpr const char* kAllocationFailed = "Bad correlation memory Allocation";

// [0, total) cut into pieces for the helper threads, if any.
void InPieces(std::uint64_t total, const std::function<void(std::uint64_t, std::uint64_t)>& range) {
    constexpr std::size_t kPieces = 64;
    auto part = [&](std::size_t p) { range(total * p / kPieces, total * (p + 1) / kPieces); };
    ConvolutionHelpers* helpers = CurrentConvolutionHelpers();
    if (helpers)
        helpers->spread(kPieces, part);
    else
        for (std::size_t p = 0; p < kPieces; ++p) part(p);
}

// Whether the lags in two halves fit a transform of size `half`.
bool HalvesFit(std::uint32_t n, std::uint64_t half) { return std::uint64_t{n} + (n + 1) / 2 - 1 <= half; }

std::uint64_t CeilDiv(std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; }

// The pieces of a and of the lags with the fewest transforms of size N.
CorrelationPlan PiecesOfSize(std::uint32_t n, std::uint64_t N) {
    CorrelationPlan best{N, 0, 0};
    std::uint64_t bestCost = 0;
    for (std::uint64_t inputs = CeilDiv(n, N); inputs <= n && (bestCost == 0 || 3 * inputs < bestCost); ++inputs) {
        const std::uint64_t longest = CeilDiv(n, inputs);  // <= N
        const std::uint64_t lags = CeilDiv(n, N - longest + 1);
        const std::uint64_t cost = inputs + 2 * inputs * lags;
        if (bestCost == 0 || cost < bestCost) {
            bestCost = cost;
            best = {N, static_cast<std::uint32_t>(inputs), static_cast<std::uint32_t>(lags)};
        }
    }
    return best;
}

// Sample s of the payload as a residue.
std::uint64_t Residue(const std::uint8_t* payload, std::uint16_t bits, std::uint64_t s) {
    return field::FromInteger(StereoSample(payload, bits, s));
}

}  // namespace

CorrelationPlan PlanCorrelation(std::uint32_t n, std::uint64_t sizeLimit) {
    if (n <= 1 || (std::has_single_bit(n) && n <= sizeLimit)) return {n, 1, 1};
    if (!std::has_single_bit(n)) {
        const std::uint64_t whole = std::bit_ceil(2 * std::uint64_t{n});  // >= 2n - 1
        if (HalvesFit(n, whole / 2) && whole / 2 <= sizeLimit) return {whole / 2, 1, 2};
        if (whole <= sizeLimit) return {whole, 1, 1};
    }
    return PiecesOfSize(n, sizeLimit);
}

std::uint64_t CorrelationSizeLimit(std::uint32_t n) {
    return std::max(std::uint64_t{1} << 25, std::bit_floor(7 * std::uint64_t{n} / 8));
}

void ExactChannelCorrelation(const std::uint8_t* payload, std::uint16_t bits, std::uint32_t n, std::int64_t* out) {
    ExactChannelCorrelation(payload, bits, n, out, PlanCorrelation(n, CorrelationSizeLimit(n)));
}

void ExactChannelCorrelation(const std::uint8_t* payload, std::uint16_t bits, std::uint32_t n, std::int64_t* out,
                             const CorrelationPlan& plan) {
    if (n == 0) return;
    const std::uint64_t N = plan.size;
    const bool cyclic = N == n;  // one piece of each, y = b
    NumberTheoreticTransform transform(N, kAllocationFailed);
    TypedArray<std::uint64_t> x(N, kAllocationFailed), y(N, kAllocationFailed);
    AdviseHugePages(x.data(), N * sizeof(std::uint64_t));
    AdviseHugePages(y.data(), N * sizeof(std::uint64_t));

    std::uint64_t* const xs = x.data();
    std::uint64_t* const ys = y.data();
    const std::uint64_t scale = field::Pow(N % field::kPrime, field::kPrime - 2);  // 1/N
    for (std::uint32_t input = 0; input < plan.inputPieces; ++input) {
        const std::uint64_t j0 = std::uint64_t{n} * input / plan.inputPieces;
        const std::uint64_t count = std::uint64_t{n} * (input + 1) / plan.inputPieces - j0;
        InPieces(N, [&](std::uint64_t from, std::uint64_t to) {
            for (std::uint64_t m = from; m < to; ++m) {
                const std::uint64_t t = (N - m) & (N - 1);
                xs[m] = t < count ? Residue(payload, bits, 2 * (j0 + t)) : 0;
            }
        });
        transform.forward(xs);
        for (std::uint32_t part = 0; part < plan.lagPieces; ++part) {
            const std::uint64_t i0 = std::uint64_t{n} * part / plan.lagPieces;
            const std::uint64_t lags = std::uint64_t{n} * (part + 1) / plan.lagPieces - i0;
            const std::uint64_t window = cyclic ? n : count + lags - 1;  // <= N, < 2n
            const std::uint64_t start = j0 + i0 < n ? j0 + i0 : j0 + i0 - n;
            InPieces(N, [&](std::uint64_t from, std::uint64_t to) {
                for (std::uint64_t m = from; m < to; ++m) {
                    std::uint64_t j = start + m;  // < 3n
                    j -= j >= n ? n : 0;
                    j -= j >= n ? n : 0;
                    ys[m] = m < window ? Residue(payload, bits, 2 * j + 1) : 0;
                }
            });
            transform.forward(ys);
            InPieces(N, [&](std::uint64_t from, std::uint64_t to) {
                for (std::uint64_t k = from; k < to; ++k) ys[k] = field::Mul(xs[k], ys[k]);
            });
            transform.inverse(ys);
            std::int64_t* const sums = out + i0;
            InPieces(lags, [&](std::uint64_t from, std::uint64_t to) {
                for (std::uint64_t i = from; i < to; ++i) {
                    const std::int64_t value = field::ToInteger(field::Mul(ys[i], scale));
                    sums[i] = input == 0 ? value : sums[i] + value;
                }
            });
        }
    }
}

}  // namespace varnel
